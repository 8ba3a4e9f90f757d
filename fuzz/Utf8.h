#pragma once

#include <cstddef>
#include <string_view>

namespace kolvex::fuzz {

// UTF-8 as the standard has it, written apart from the program's own decoder so
// that each can judge the other: shortest forms only, no surrogates, nothing
// past U+10FFFF.
struct Utf8Step {
  bool valid = false;
  char32_t codePoint = 0;
  // Bytes taken: the whole character, or the longest start of one that could
  // still have been valid (at least 1), after which decoding goes on.
  std::size_t length = 1;
};
Utf8Step NextUtf8(std::string_view text, std::size_t at);
bool IsStrictUtf8(std::string_view text);

// Where the nth character from the end of valid UTF-8 starts; npos when the
// text has fewer characters.
std::size_t StartOfCharFromEnd(std::string_view text, std::size_t nth);

}  // namespace kolvex::fuzz
