#pragma once

#include <string>
#include <string_view>

namespace kolvex::cli {

// Where the program's texts go.
enum class Stream { Output, Errors };

// Every text the program shows passes here, as UTF-8. Into a file or a pipe
// the bytes go unchanged; a Windows console gets whole characters as UTF-16,
// which it shows whatever its code page.
void Write(Stream stream, std::string_view text);

// A printf format filled in: one text, so that it reaches a console in one write.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);

// Format, then Write.
[[gnu::format(printf, 2, 3)]] void Print(Stream stream, const char* format, ...);

}  // namespace kolvex::cli
