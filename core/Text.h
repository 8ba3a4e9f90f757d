#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kolvex {

// Paths and names are UTF-8. Rules that count characters (the part digit is the
// sixth character from the end, a name of six characters or fewer) count code
// points, not bytes, so a Cyrillic name is cut where a user would cut it.

std::size_t CharCount(std::string_view utf8);
// The text less its last n characters; empty when it has n or fewer.
std::string DropLastChars(std::string_view utf8, std::size_t n);
// The text with its nth character from the end (1 = the last) replaced by one byte.
std::string ReplaceCharFromEnd(std::string_view utf8, std::size_t nth, char replacement);

// The last component of a path: the text after its last '/'.
std::string FileNameOf(std::string_view path);
// The text behind the last '.' of a file name, without the dot; empty when the name has no dot.
std::string ExtensionOf(std::string_view fileName);
// The file name less its last '.' and what follows; the whole name when it has no dot.
std::string WithoutExtension(std::string_view fileName);

}  // namespace kolvex
