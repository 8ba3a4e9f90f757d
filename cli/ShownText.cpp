/*
 * Masks control characters in text meant for display, one question mark for each; the path
 * functions mask line breaks too, while the sentence function lets them through.
 */
#include "cli/ShownText.h"

namespace kolvex::cli {

namespace {

void AppendShown(std::string& out, std::string_view text, bool keepLineBreaks) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Unsigned, because a plain char may be negative and bytes of UTF-8 letters would then count
    // as below 0x20.
    const auto byte = static_cast<unsigned char>(text[i]);
    // U+0080–U+009F are 0xC2 0x80–0xC2 0x9F in UTF-8.
    if (byte == 0xC2 && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80) {
      out += '?';
      // The pair yields one mark: 0xC2 0x9B becomes a single "?", while 0xC2 0xA0 passes
      // unchanged.
      ++i;
      continue;
    }
    const bool control = byte < 0x20 || byte == 0x7F;
    const bool lineBreak = byte == '\n' || byte == '\r';
    out += control && !(keepLineBreaks && lineBreak) ? '?' : text[i];
  }
}

}  // namespace

std::string PrintablePath(std::string_view path) {
  std::string shown;
  AppendShown(shown, path, false);
  return shown;
}

void AppendPrintablePath(std::string& line, std::string_view path) {
  AppendShown(line, path, false);
}

std::string PrintableText(std::string_view text) {
  std::string shown;
  AppendShown(shown, text, true);
  return shown;
}

}  // namespace kolvex::cli
