#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Cp1251.h"

namespace kolvex {

// An archive is records back to back from offset 0, with no file header and no
// trailer: a 16-byte RecordHeader, the name's bytes, and for a file its bytes.

inline constexpr std::int64_t RecordHeaderSize = 16;
// The longest name a record may carry, in bytes (Windows-1251, one per character).
inline constexpr std::int64_t MaxNameLength = 12288;

struct RecordHeader {
  // A file's size; in a folder record it means nothing and readers ignore it.
  std::int64_t DataSize = 0;
  // Twice the name length, plus 1 for a folder.
  std::int64_t NameAndKind = 0;

  bool IsFolder() const { return (NameAndKind & 1) != 0; }
  // Taken as unsigned, so that a damaged header gives a huge length, never a negative one.
  std::uint64_t NameLength() const { return static_cast<std::uint64_t>(NameAndKind) >> 1; }
};

RecordHeader FileRecordHeader(std::int64_t nameLength, std::int64_t dataSize);
// A folder record carries no data; `dataSize` is whatever the writer leaves there.
RecordHeader FolderRecordHeader(std::int64_t nameLength, std::int64_t dataSize);

using RecordHeaderBytes = std::array<char, RecordHeaderSize>;
// Both fields signed 64-bit little-endian, DataSize first.
RecordHeaderBytes EncodeRecordHeader(const RecordHeader& header);
RecordHeader DecodeRecordHeader(const RecordHeaderBytes& bytes);

// The bytes a record takes up: header, name and, for a file, its data. Only for a
// header whose name length and size have been found in range.
std::int64_t RecordLength(const RecordHeader& header);

// A relative path ("photos/raw/b.cr2", UTF-8) as record name bytes: "\" between
// the parts, Windows-1251, one byte per character. The name comes back from
// the archive as it went in unless `miss` or `backslash` says otherwise.
struct EncodedName {
  std::string bytes;
  // A character the code page lacks, or bytes that are no valid UTF-8.
  std::optional<Cp1251Miss> miss;
  // A part holds a "\" of its own, which a reader takes for a separator.
  bool backslash = false;
};
EncodedName EncodeName(std::string_view relativePath);
// Record name bytes back to UTF-8, one character per byte; the "\" stay.
std::string DecodeName(std::string_view bytes);
// A decoded name as a line of text shows it: control characters (a line break,
// an escape sequence) as "?", and at most 200 characters, then "…".
std::string PrintableName(std::string_view name);

// A record name (decoded) as a path below the folder it is restored into: the
// parts between "\" or "/" joined with "/".
std::string RecordPathOf(std::string_view name);
// The same into `path`, whose room is kept: a restore makes one per record.
void AssignRecordPath(std::string& path, std::string_view name);

// Why a record name must not be restored: it could reach outside the folder
// being restored into, or would be cut short by the system.
enum class NameFault {
  Empty,
  Absolute,      // begins with "\" or "/"
  Drive,         // begins with a letter and ":"
  DotComponent,  // a part is "." or ".."
  NulByte,
  Colon,  // a ":" further in, where the system takes "a:b" for the stream b of the file a
};
// Works on the stored bytes and on the decoded name alike: every character it
// looks at is ASCII, the same in both. A ":" is refused only where the system
// reads it so (Windows); elsewhere it is a name's own character.
std::optional<NameFault> CheckRecordName(std::string_view name);

}  // namespace kolvex
