#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archive/EntryList.h"
#include "core/BlockCopy.h"
#include "core/File.h"
#include "core/Sha256.h"

namespace kolvex {

// The refusal when the archive's name is taken; the line feed comes before the
// carriage return, as it always has.
inline constexpr const char* ArchiveExistsText =
    "Файл с таким именем уже существует.\n\rСМЕНИТЕ ПАПКУ или ИМЯ ФАЙЛА.";

// The archive's path for a name chosen in the save dialog: ".aiof" is added
// when the name has no "." at all.
std::string ArchivePathFor(const std::string& savePath);

// Said when a pack that did not run to its end removed its archive; the
// archive's name follows.
inline constexpr const char* UnfinishedArchiveText =
    "Неполный архив удалён, чтобы его не приняли за целый";

struct PackResult {
  bool stopped = false;
  // What became of an archive that a stop left ending on a record's border
  // with records missing, which removes it; none when the archive stays.
  std::optional<FileFault> removed;
};

// Creates the archive (never over an existing file) and writes one record per
// entry, each file's bytes through BlockCopy with the gauge scaled for that file.
// A folder record carries the size of the file record written last before it.
// The window asks for a stop only between blocks of a large file;
// `StopLooks::AlsoBetweenRecords` asks before every record as well, so that a
// tree of small files stops too, after a whole record. A stop that cuts the
// record in hand short keeps the archive, whose end a reader then finds
// damaged; one that leaves it ending on a record's border with records missing
// removes it, as nothing there would tell. A file that cannot be read, or that
// ends sooner than its size said, and a failed write throw FileError, which
// also says that the archive was removed. Files are opened a few dozen ahead on
// a second thread (FileOpener); a file that could not be opened is still
// reported at its own record. With `digest`, whose bytes the buffer's digests
// hash as they pass, every byte written to the archive goes into it in order.
enum class StopLooks { InLargeFiles, AlsoBetweenRecords };
PackResult WriteArchive(const EntryList& list, const std::string& archivePath, Gauge& gauge,
                        CopyBuffer& buffer, StopLooks looks = StopLooks::InLargeFiles,
                        Sha256* digest = nullptr);

}  // namespace kolvex
