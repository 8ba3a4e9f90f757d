// The checksum-file reader on any bytes, in memory: it must read each line
// sha256sum reads as sha256sum does, keep nothing it did not read, and give
// back exactly what the writer wrote.
//
// The rules, written here apart from the reader: a line is "HEX  NAME" or
// "HEX *NAME", or "SHA256 (NAME) = HEX", 64 hexadecimal digits of either case;
// a line beginning with "\" has its name's "\\", "\n" and "\r" read as the
// characters and no other backslash; a line may end in "\r"; empty lines and
// lines beginning with "#" say nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/ChecksumFile.h"
#include "fuzz/Sandbox.h"

namespace {

using kolvex::fuzz::Broken;
using kolvex::fuzz::Shown;

std::size_t LinesIn(std::string_view text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines + (!text.empty() && text.back() != '\n');
}

// A name's unescaped bytes must all have come from the input.
bool Within(std::string_view name, std::string_view text) {
  std::size_t count[256] = {};
  for (unsigned char c : text) ++count[c];
  // An escape turns "\n" into a line feed: count what escapes may make.
  count[static_cast<unsigned char>('\n')] += count[static_cast<unsigned char>('n')];
  count[static_cast<unsigned char>('\r')] += count[static_cast<unsigned char>('r')];
  for (unsigned char c : name) {
    if (count[c]-- == 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kolvex::ChecksumList list = kolvex::ParseChecksums(text);
  if (list.badLine > LinesIn(text)) Broken("a bad line is counted past the text's lines");
  if (list.lines.size() > LinesIn(text)) Broken("more lines read than the text has");
  std::size_t nameBytes = 0;
  for (const kolvex::ChecksumLine& line : list.lines) {
    if (line.name.empty()) Broken("a line without a name is read");
    nameBytes += line.name.size();
    if (!Within(line.name, text)) Broken("a name holds bytes the text does not", Shown(line.name));
    // What the writer writes of a line read, read again, is that line.
    const std::string written = kolvex::ChecksumLineText(line);
    const kolvex::ChecksumList again = kolvex::ParseChecksums(written);
    if (again.badLine != 0 || again.lines.size() != 1 || again.lines[0].name != line.name ||
        again.lines[0].digest != line.digest) {
      Broken("a line written is not read back as itself", Shown(written));
    }
    if (written.find('\n') != written.size() - 1)
      Broken("a line written spans lines", Shown(written));
  }
  if (nameBytes > text.size()) Broken("the names take more bytes than the text");
  if (list.badLine == 0) {
    // Every line said something or nothing: what was read, written and read
    // again, is the same list.
    std::string written;
    for (const kolvex::ChecksumLine& line : list.lines) written += kolvex::ChecksumLineText(line);
    const kolvex::ChecksumList again = kolvex::ParseChecksums(written);
    if (again.lines.size() != list.lines.size()) Broken("a list written reads back otherwise");
  }
  return 0;
}
