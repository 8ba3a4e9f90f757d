#include <windows.h>

#include <cstdio>

#include "cli/Output.h"
#include "core/WindowsText.h"

namespace kolvex::cli {

namespace {

struct Target {
  std::FILE* file;
  HANDLE handle;
  bool console;
  // The start of a character whose other bytes the next text brings.
  std::string held;
};

Target MakeTarget(std::FILE* file, DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  DWORD mode = 0;
  return {file, handle, ::GetConsoleMode(handle, &mode) != 0, {}};
}

Target& TargetOf(Stream stream) {
  static Target output = MakeTarget(stdout, STD_OUTPUT_HANDLE);
  static Target errors = MakeTarget(stderr, STD_ERROR_HANDLE);
  return stream == Stream::Output ? output : errors;
}

// How much of the text ends on a whole character: an incomplete sequence at
// its end, which a console would show as U+FFFD, waits for its other bytes.
std::size_t WholeCharactersLength(std::string_view text) {
  std::size_t start = text.size();
  std::size_t continuations = 0;
  while (start > 0 && continuations < 3 &&
         (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
    ++continuations;
  }
  if (start == 0) return text.size();
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return continuations + 1 < length ? start - 1 : text.size();
}

}  // namespace

void Write(Stream stream, std::string_view text) {
  Target& target = TargetOf(stream);
  if (!target.console) {
    std::fwrite(text.data(), 1, text.size(), target.file);
    return;
  }
  // A console decodes bytes in its code page and each write by itself, so a
  // character the C library writes byte by byte shows as U+FFFD; UTF-16
  // through WriteConsoleW depends on neither.
  target.held.append(text);
  const std::size_t whole = WholeCharactersLength(target.held);
  const std::wstring wide = Utf16Of(std::string_view(target.held).substr(0, whole));
  target.held.erase(0, whole);
  const wchar_t* next = wide.data();
  std::size_t left = wide.size();
  while (left > 0) {
    DWORD written = 0;
    // A console that takes nothing leaves the program no other place to say so.
    if (!::WriteConsoleW(target.handle, next, static_cast<DWORD>(left), &written, nullptr) ||
        written == 0) {
      return;
    }
    next += written;
    left -= written;
  }
}

}  // namespace kolvex::cli
