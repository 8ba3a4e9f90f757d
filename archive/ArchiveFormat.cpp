/*
 * Turns record headers and names into the archive's bytes and back, and judges whether a stored
 * name may be restored. A name is packed through EncodeName, which converts first and then swaps
 * separators; coming back, DecodeName leaves the "\" in place and AssignRecordPath turns it into
 * "/". The functions share no state, and faults come back as values for the caller to act on.
 */
#include "archive/ArchiveFormat.h"

#include <algorithm>

#include "core/Text.h"

namespace kolvex {

namespace {

void PutInt64(char* out, std::int64_t value) {
  auto bits = static_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// Starts from the highest byte, so in[0] ends up lowest; without the unsigned cast a byte of 0x80
// or more would spread its sign over the bits above it.
std::int64_t GetInt64(const char* in) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(in[i]);
  return static_cast<std::int64_t>(bits);
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

RecordHeader FileRecordHeader(std::int64_t nameLength, std::int64_t dataSize) {
  return {dataSize, 2 * nameLength};
}

RecordHeader FolderRecordHeader(std::int64_t nameLength, std::int64_t dataSize) {
  return {dataSize, 2 * nameLength + 1};
}

RecordHeaderBytes EncodeRecordHeader(const RecordHeader& header) {
  RecordHeaderBytes bytes{};
  PutInt64(bytes.data(), header.DataSize);
  PutInt64(bytes.data() + 8, header.NameAndKind);
  return bytes;
}

RecordHeader DecodeRecordHeader(const RecordHeaderBytes& bytes) {
  return {GetInt64(bytes.data()), GetInt64(bytes.data() + 8)};
}

// A file with a 5-byte name and 100 bytes of data takes 16 + 5 + 100 = 121; a folder of that name
// takes 21, whatever its DataSize.
std::int64_t RecordLength(const RecordHeader& header) {
  auto length = RecordHeaderSize + static_cast<std::int64_t>(header.NameLength());
  return header.IsFolder() ? length : length + header.DataSize;
}

EncodedName EncodeName(std::string_view relativePath) {
  Cp1251Text text = ToCp1251Exact(relativePath);
  EncodedName name{std::move(text.bytes), text.miss};
  // Looked at in the converted bytes, which are what a reader splits.
  name.backslash = !name.miss && name.bytes.find('\\') != std::string::npos;
  // Must come after the search above, or every separator would count as a "\" of the name's own.
  std::replace(name.bytes.begin(), name.bytes.end(), '/', '\\');
  return name;
}

std::string DecodeName(std::string_view bytes) {
  return FromCp1251(bytes);
}

std::string RecordPathOf(std::string_view name) {
  std::string path;
  AssignRecordPath(path, name);
  return path;
}

void AssignRecordPath(std::string& path, std::string_view name) {
  path.assign(name);
  std::replace(path.begin(), path.end(), '\\', '/');
}

std::optional<NameFault> CheckRecordName(std::string_view name) {
  if (name.empty()) return NameFault::Empty;
  if (IsSeparator(name[0])) return NameFault::Absolute;
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') return NameFault::Drive;
  if (name.find('\0') != std::string_view::npos) return NameFault::NulByte;
  if (NameBreaks.find(':') != std::string_view::npos && name.find(':') != std::string_view::npos) {
    return NameFault::Colon;
  }
  // A part "." or ".." begins with a dot at the start or after a separator;
  // only the dots are looked at, as every name of a tree passes here.
  for (std::size_t dot = name.find('.'); dot != std::string_view::npos;
       dot = name.find('.', dot + 1)) {
    if (dot > 0 && !IsSeparator(name[dot - 1])) continue;
    std::size_t end = dot + 1;
    // In "a/..b" the end moves past both dots to "b", so the name passes; in "a/../b" it meets a
    // separator and is refused.
    if (end < name.size() && name[end] == '.') ++end;
    if (end == name.size() || IsSeparator(name[end])) return NameFault::DotComponent;
  }
  return std::nullopt;
}

std::string PrintableName(std::string_view name) {
  constexpr std::size_t kShown = 200;
  std::string shown = CharCount(name) > kShown ? DropLastChars(name, CharCount(name) - kShown) + "…"
                                               : std::string(name);
  for (char& c : shown) {
    // Bytes of multi-byte UTF-8 characters are 0x80 or more and stay whole; the cast keeps them
    // from comparing as negative.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return shown;
}

}  // namespace kolvex
