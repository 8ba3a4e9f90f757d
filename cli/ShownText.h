#pragma once

#include <string>
#include <string_view>

namespace kolvex::cli {

// A path as the program writes it to a terminal or a stream: the control
// characters a name may hold (an escape sequence that would recolour the
// terminal or move its cursor, a line break; in UTF-8 also U+0080–U+009F)
// each become "?", as `info` shows an extension's.
std::string PrintablePath(std::string_view path);
void AppendPrintablePath(std::string& line, std::string_view path);

// A sentence of the program's that holds words the user typed: the same, but
// its own "\n" and "\r" stay.
std::string PrintableText(std::string_view text);

}  // namespace kolvex::cli
