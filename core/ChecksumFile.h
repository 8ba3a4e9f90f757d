#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockCopy.h"
#include "core/Folder.h"
#include "core/Sha256.h"

// A checksum file in the text format of coreutils' sha256sum, which standard
// tools read on every system: "HEX  NAME", one line for each file, the names
// relative to the checksum file's own folder. Kept beside parts and archives,
// whose own formats carry no checksum.
namespace kolvex {

// The ending of a checksum file's name, after the base of a split or the
// archive's name.
inline constexpr std::string_view ChecksumFileEnding = ".sha256";

struct ChecksumLine {
  Sha256Digest digest{};
  std::string name;
};

// The digest as sha256sum writes it: 64 lower-case hexadecimal digits.
std::string HexOf(const Sha256Digest& digest);

// One line as sha256sum writes it: the digest, two spaces, the name, a line
// feed. A name holding a line feed, a carriage return or a backslash is
// written with those as \n, \r and \\, and the line begins with a backslash.
std::string ChecksumLineText(const ChecksumLine& line);

struct ChecksumList {
  std::vector<ChecksumLine> lines;
  // The first line that is none of sha256sum's, counted from 1; 0 when every
  // line is one.
  std::size_t badLine = 0;
};

// Reads every line sha256sum reads: text mode ("HEX  NAME") and binary mode
// ("HEX *NAME"), each also escaped, and the tagged "SHA256 (NAME) = HEX";
// hexadecimal digits in either case, a carriage return before the line feed
// and a last line without one. Empty lines and lines beginning with "#" are
// passed over. Reads each byte once and keeps no more than the names.
ChecksumList ParseChecksums(std::string_view text);

// The line naming `name` (a leading "./" aside), or null.
const ChecksumLine* FindChecksum(const ChecksumList& list, std::string_view name);

// Larger checksum files are not read: no set of files the program makes needs
// one, and a damaged file must not take all memory.
inline constexpr std::int64_t LargestChecksumFile = std::int64_t{16} << 20;

// The checksum file at `path`, read and parsed. A file larger than
// LargestChecksumFile, or with a line that is none of sha256sum's, throws
// ChecksumFileError; one that cannot be read throws FileError.
ChecksumList ReadChecksumFile(const std::string& path);

// A checksum file that is there but cannot be relied on.
class ChecksumFileError : public FileError {
 public:
  using FileError::FileError;
};

// Said when a command that did not finish removed the checksum file it began.
inline constexpr const char* UnfinishedChecksumFileText =
    "Неполный файл контрольных сумм удалён, чтобы его не приняли за целый";

// Writes `lines` into the new file `path` in `folder` (never over anything
// that has its name) and waits until it and its name are on the device. A
// failure removes it and throws FileError.
void WriteChecksumFile(const std::string& path, const std::vector<ChecksumLine>& lines,
                       const FolderOnDevice& folder);

// The path of a checksum file's line: its name in the checksum file's folder,
// or the name itself where it is absolute or the checksum file's path has no
// folder.
std::string ChecksummedPath(const std::string& checksumFile, const std::string& name);

// Reads the file at `path` whole through the buffer (whose digests it sets for
// the time) and gives its digest; nothing when the gauge asked for a stop. A
// file that cannot be read throws FileError.
std::optional<Sha256Digest> DigestOfFile(const std::string& path, CopyBuffer& buffer, Gauge& gauge);

}  // namespace kolvex
