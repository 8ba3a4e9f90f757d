#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/BlockCopy.h"

namespace kolvex {

enum class EntryKind { File, Folder };

// One record the pack will write.
struct PackEntry {
  std::string path;  // full path of the file or folder
  EntryKind kind;
  bool dropped;      // an item of the list itself, not something found inside one
  std::string name;  // the record's name bytes, relative to the folder holding the item
  // A file's size when it was listed, for a progress total; its record takes
  // the size the file has when it is copied.
  std::int64_t listedSize = 0;
};

// The names in a folder, in the order the folder gives them, without "." and
// ".."; nothing when the folder cannot be listed.
using FolderLister = std::function<std::vector<std::string>(const std::string& folder)>;
std::vector<std::string> ListFolder(const std::string& folder);

struct EntryList {
  std::vector<PackEntry> entries;
  // Why nothing may be packed (a name the archive cannot carry), naming the
  // path; empty when the entries are ready to be written.
  std::string refusal;
};

// Lists the items, the last first, each folder followed by its whole tree: the
// direct contents of a folder together, in listing order, and the folder found
// most recently among those not yet listed next. Items that no longer exist are
// left out, and so is anything inside a folder that is neither a regular file
// nor a folder. Links are followed; a folder met again through a link (also one
// leading back into its own tree) gets its record but is not listed again.
// Every name is checked here, before anything is written.
EntryList BuildEntryList(const std::vector<std::string>& items,
                         const FolderLister& lister = ListFolder);

// The refusal when the archive's name is taken; the line feed comes before the
// carriage return, as it always has.
inline constexpr const char* ArchiveExistsText =
    "Файл с таким именем уже существует.\n\rСМЕНИТЕ ПАПКУ или ИМЯ ФАЙЛА.";

// The archive's path for a name chosen in the save dialog: ".aiof" is added
// when the name has no "." at all.
std::string ArchivePathFor(const std::string& savePath);

// Creates the archive (never over an existing file) and writes one record per
// entry, each file's bytes through BlockCopy with the gauge scaled for that file.
// A folder record carries the size of the file record written last before it.
// Returns true when the user stopped it; the archive then ends with the record
// in hand, possibly cut short. A file that cannot be read, or that ends sooner
// than its size said, and a failed write throw FileError.
bool WriteArchive(const std::vector<PackEntry>& entries, const std::string& archivePath,
                  Gauge& gauge, CopyBuffer& buffer);

}  // namespace kolvex
