/*
 * Converts between digests with names and the lines of sha256sum, and hashes files to compare with
 * them. Text read from disk is cut into lines by ParseChecksums, and ParseLine takes a line apart
 * into a digest and a name. A bad line is reported as a number in the list, which ReadChecksumFile
 * turns into an exception, so a direct caller of ParseChecksums has to look at badLine itself.
 * WriteChecksumFile goes the other way through ChecksumLineText, and DigestOfFile lends a hashing
 * thread to the caller's buffer for one read.
 */
#include "core/ChecksumFile.h"

#include <algorithm>
#include <optional>

#include "core/DigestThread.h"
#include "core/Text.h"
#include "core/Unfinished.h"

namespace kolvex {

namespace {

// Two hexadecimal digits for each of the 32 bytes of a SHA-256 digest.
constexpr std::size_t kHexLength = 64;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Sha256Digest> DigestOf(std::string_view hex) {
  // The exact length is what lets the loop below index up to 2 * 31 + 1 = 63 without a check of
  // its own.
  if (hex.size() != kHexLength) return std::nullopt;
  Sha256Digest digest{};
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = HexValue(hex[2 * i]);
    const int low = HexValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "a7" gives 10 * 16 + 7 = 167.
    digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return digest;
}

// The name of an escaped line, its \\, \n and \r read back; nothing for any
// other backslash.
std::optional<std::string> Unescaped(std::string_view name) {
  std::string text;
  text.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '\\') {
      text += name[i];
      continue;
    }
    // Steps onto the escaped character, so that of two backslashes and an "n" the second backslash
    // is used up and the "n" stays a letter. A backslash that ends the name escapes nothing and
    // spoils the line.
    if (++i == name.size()) return std::nullopt;
    switch (name[i]) {
      case '\\':
        text += '\\';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return text;
}

std::optional<ChecksumLine> ParseLine(std::string_view line) {
  // The mark stands before the whole line, not before the name, so it comes off before either
  // format is looked for.
  const bool escaped = !line.empty() && line.front() == '\\';
  if (escaped) line.remove_prefix(1);
  std::string_view hex;
  std::string_view name;
  constexpr std::string_view kTag = "SHA256 (";
  constexpr std::string_view kTagEnd = ") = ";
  if (line.starts_with(kTag)) {
    // 8 + 4 + 64 = 76 characters at least; with fewer, the unsigned subtractions below would wrap
    // around. A line of exactly 76 has an empty name and is refused further down.
    if (line.size() < kTag.size() + kTagEnd.size() + kHexLength) return std::nullopt;
    hex = line.substr(line.size() - kHexLength);
    // Counted from the end of the line, so a name that itself contains ") = " is still read whole.
    const std::size_t nameEnd = line.size() - kHexLength - kTagEnd.size();
    if (line.substr(nameEnd, kTagEnd.size()) != kTagEnd) return std::nullopt;
    name = line.substr(kTag.size(), nameEnd - kTag.size());
  } else {
    // Makes sure that both separator characters, at 64 and 65, are there to be looked at.
    if (line.size() < kHexLength + 2) return std::nullopt;
    hex = line.substr(0, kHexLength);
    if (line[kHexLength] != ' ' || (line[kHexLength + 1] != ' ' && line[kHexLength + 1] != '*')) {
      return std::nullopt;
    }
    name = line.substr(kHexLength + 2);
  }
  const std::optional<Sha256Digest> digest = DigestOf(hex);
  if (!digest || name.empty()) return std::nullopt;
  ChecksumLine parsed{*digest, {}};
  if (!escaped) {
    parsed.name = name;
  } else if (std::optional<std::string> unescaped = Unescaped(name)) {
    parsed.name = std::move(*unescaped);
  } else {
    return std::nullopt;
  }
  return parsed;
}

// Strips repeated prefixes too: "././a" becomes "a", while "a/./b" stays as it is. The result is a
// view into the caller's text.
std::string_view WithoutDotSlash(std::string_view name) {
  while (name.starts_with("./")) name.remove_prefix(2);
  return name;
}

}  // namespace

std::string HexOf(const Sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(kHexLength);
  for (std::uint8_t byte : digest) {
    // The high half goes first: 0xA7 gives "a" and then "7", the order DigestOf reads them in.
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xF];
  }
  return hex;
}

std::string ChecksumLineText(const ChecksumLine& line) {
  // Decided once for the whole name: ParseLine unescapes all of a marked name, so with one such
  // character present, all the backslashes in it must be doubled.
  const bool escaped = line.name.find_first_of("\\\n\r") != std::string::npos;
  std::string text = escaped ? "\\" : "";
  text += HexOf(line.digest);
  text += "  ";
  for (char c : line.name) {
    if (!escaped) {
      text += c;
    } else if (c == '\\') {
      text += "\\\\";
    } else if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else {
      text += c;
    }
  }
  text += '\n';
  return text;
}

ChecksumList ParseChecksums(std::string_view text) {
  ChecksumList list;
  std::size_t number = 0;
  while (!text.empty()) {
    // Without a line feed find gives npos, the largest value, and the line runs to the end of the
    // text.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    // On a last line without a line feed, end + 1 lies past the text, and remove_prefix must not
    // be given more than there is.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Counted before comments and empty lines are skipped, so that badLine is the line's number in
    // the file.
    ++number;
    // Done before the test for an empty line, so that a bare carriage return counts as empty.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    std::optional<ChecksumLine> parsed = ParseLine(line);
    if (!parsed) {
      list.badLine = number;
      return list;
    }
    list.lines.push_back(std::move(*parsed));
  }
  return list;
}

const ChecksumLine* FindChecksum(const ChecksumList& list, std::string_view name) {
  for (const ChecksumLine& line : list.lines) {
    // The first match wins where a name is listed twice. The pointer leads into the list and holds
    // only while its lines are neither changed nor destroyed.
    if (WithoutDotSlash(line.name) == WithoutDotSlash(name)) return &line;
  }
  return nullptr;
}

ChecksumList ReadChecksumFile(const std::string& path) {
  File file = File::OpenRead(path);
  const std::int64_t size = file.SizeAtOpen();
  // Checked before the buffer is allocated, since the size comes from the file.
  if (size > LargestChecksumFile) {
    throw ChecksumFileError(FileFault{.shape = FileFault::ChecksumsTooLarge, .path = path});
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  // Cuts the text to what was really read, so a file that shrank after opening leaves no zero
  // bytes to parse.
  text.resize(file.ReadSome(text.data(), text.size()));
  ChecksumList list = ParseChecksums(text);
  if (list.badLine != 0) {
    throw ChecksumFileError(FileFault{.shape = FileFault::ChecksumsDamaged,
                                      .path = path,
                                      .size = static_cast<std::int64_t>(list.badLine)});
  }
  return list;
}

void WriteChecksumFile(const std::string& path, const std::vector<ChecksumLine>& lines,
                       const FolderOnDevice& folder) {
  std::string text;
  for (const ChecksumLine& line : lines) text += ChecksumLineText(line);
  // Created outside the try: when the name is taken, this throws before there is anything to
  // discard, and the file already there is left alone.
  File file = File::CreateNew(path);
  try {
    file.WriteAll(text.data(), text.size());
    file.Flush();
    // Closed inside the try, because some write failures show only now and must discard the file
    // as well.
    file.Close();
  } catch (const FileError& error) {
    DiscardUnfinished(file, folder, error, UnfinishedChecksumFileText);
  }
  folder.FlushNames();
}

}  // namespace kolvex

namespace kolvex {

std::string ChecksummedPath(const std::string& checksumFile, const std::string& name) {
#ifdef _WIN32
  // The length test comes first because name[1] is looked at next.
  const bool absolute = name.size() > 1 && (name[1] == ':' || name.starts_with("\\\\"));
#else
  const bool absolute = name.starts_with('/');
#endif
  if (absolute || NameStart(checksumFile) == 0) return name;
  return JoinPath(FolderPartOf(checksumFile), name);
}

std::optional<Sha256Digest> DigestOfFile(const std::string& path, CopyBuffer& buffer,
                                         Gauge& gauge) {
  File file = File::OpenRead(path);
  DigestThread thread;
  Sha256 digest;
  // The thread object is local while the buffer belongs to the caller, so the pointer is taken
  // back on both ways out, by return and by exception; left in place, it would dangle.
  buffer.digests = &thread;
  thread.Into(&digest);
  std::int64_t done = 0;
  gauge.SetTotal(file.SizeAtOpen());
  bool stopped = false;
  try {
    stopped = BlockRead(file, file.SizeAtOpen(), done, buffer, gauge);
  } catch (...) {
    buffer.digests = nullptr;
    throw;
  }
  buffer.digests = nullptr;
  // After a stop the digest covers only a beginning of the file and must not pass for the file's
  // own.
  if (stopped) return std::nullopt;
  return digest.Finish();
}

}  // namespace kolvex
