/*
 * Fills in printf formats as whole strings of any length: FormatList measures the result, then
 * prints into a string of that size.
 */
#include "cli/Output.h"

#include <cstdarg>
#include <cstdio>

namespace kolvex::cli {

namespace {

std::string FormatList(const char* format, std::va_list args) {
  std::va_list measure;
  // vsnprintf uses up the list it reads, so measuring works on a copy and leaves args for the
  // second pass.
  va_copy(measure, args);
  const int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  // A format error, reported as a negative length, gives an empty text.
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  // The buffer's own closing zero takes the place of the one vsnprintf writes.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

}  // namespace

std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatList(format, args);
  va_end(args);
  return text;
}

void Print(Stream stream, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  const std::string text = FormatList(format, args);
  va_end(args);
  Write(stream, text);
}

}  // namespace kolvex::cli
