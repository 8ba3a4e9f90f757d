#pragma once

#include <string>
#include <string_view>

namespace kolvex {

// Names stored in part files and archives are Windows-1251 (Cyrillic), one byte
// per character, the same for writer and reader whatever the platform.

// UTF-8 text to Windows-1251 bytes, one byte per character; a character the
// code page lacks (or a byte that is not valid UTF-8) becomes '?'.
std::string ToCp1251(std::string_view utf8);

// Windows-1251 bytes to UTF-8 text, one character per byte.
std::string FromCp1251(std::string_view bytes);

}  // namespace kolvex
