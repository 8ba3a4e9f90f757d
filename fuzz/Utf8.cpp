#include "fuzz/Utf8.h"

namespace kolvex::fuzz {

Utf8Step NextUtf8(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {true, lead, 1};
  // The range the second byte must lie in, by lead byte; the later ones are 80..BF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  std::size_t extra = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    if (lead == 0xE0) low = 0xA0;   // shorter forms exist below U+0800
    if (lead == 0xED) high = 0x9F;  // U+D800..U+DFFF are surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    if (lead == 0xF0) low = 0x90;   // shorter forms exist below U+10000
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return {};
  }
  char32_t codePoint = lead & (0x3F >> extra);
  for (std::size_t i = 1; i <= extra; ++i) {
    if (at + i >= text.size()) return {false, 0, i};
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return {false, 0, i};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {true, codePoint, extra + 1};
}

bool IsStrictUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = NextUtf8(text, at);
    if (!step.valid) return false;
    at += step.length;
  }
  return true;
}

std::size_t StartOfCharFromEnd(std::string_view text, std::size_t nth) {
  std::size_t at = text.size();
  for (std::size_t i = 0; i < nth; ++i) {
    if (at == 0) return std::string_view::npos;
    --at;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  }
  return at;
}

}  // namespace kolvex::fuzz
