#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kolvex {

// Names stored in part files and archives are Windows-1251 (Cyrillic), one byte
// per character, the same for writer and reader whatever the platform.

// Where UTF-8 text cannot become Windows-1251 and come back as it was.
struct Cp1251Miss {
  std::size_t offset = 0;  // of the bytes at fault, in the text
  std::size_t length = 0;
  // The character the code page lacks; empty when the bytes are no valid UTF-8
  // (a stray or missing continuation byte, an overlong form, a surrogate,
  // anything past U+10FFFF).
  std::optional<char32_t> character;
};

struct Cp1251Text {
  std::string bytes;
  std::optional<Cp1251Miss> miss;  // the first one; `bytes` then means nothing
};

// Decodes the UTF-8 sequence at `pos` and moves past it. Only the shortest form
// of a scalar value counts; an invalid sequence gives nothing and moves past
// its first byte alone.
std::optional<char32_t> DecodeUtf8At(std::string_view text, std::size_t& pos);

// UTF-8 text to Windows-1251 bytes, one byte per character, only when every
// character has its own byte: FromCp1251 then gives the text back exactly.
Cp1251Text ToCp1251Exact(std::string_view utf8);
// The same, appended to `out` without a text of its own for every name; after a
// miss `out` holds a beginning of the bytes, which then mean nothing.
std::optional<Cp1251Miss> AppendCp1251Exact(std::string& out, std::string_view utf8);

// UTF-8 text to Windows-1251 bytes, one byte per character; a character the
// code page lacks, and each byte that is not part of valid UTF-8, becomes '?'.
std::string ToCp1251(std::string_view utf8);

// Windows-1251 bytes to UTF-8 text, one character per byte.
std::string FromCp1251(std::string_view bytes);
void AppendFromCp1251(std::string& out, std::string_view bytes);

}  // namespace kolvex
