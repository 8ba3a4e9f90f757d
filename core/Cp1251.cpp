/*
 * Converts names between UTF-8 and Windows-1251, with Unicode code points as the step between.
 * Towards Windows-1251, DecodeUtf8At reads a character and ByteOf looks for its byte; the exact
 * functions stop at the first character without one, while ToCp1251 puts a question mark and goes
 * on. The way back cannot fail, since CodePointOf has an answer for all 256 bytes, and runs from a
 * table built at the first call.
 */
#include "core/Cp1251.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace kolvex {

namespace {

// Code points of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F.
// 0x98 is unassigned in Windows-1251 and maps to U+0098, so every byte survives a round trip.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Byte 0xE0 gives 0x0410 + 0x20 = 0x0430.
char32_t CodePointOf(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kHighHalf[byte - 0x80];
}

// The inverse of CodePointOf, and it must stay so for names to survive a round trip. U+0451 stands
// at index 56 of the table and gives 0x80 + 56 = 0xB8.
std::optional<char> ByteOf(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<char>(0xC0 + (cp - 0x0410));
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == cp) return static_cast<char>(0x80 + i);
  }
  return std::nullopt;
}

// Has no four-byte form: its code points come from CodePointOf, and the largest of those is
// U+2122. U+0451 becomes 0xD1 0x91.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::optional<char32_t> DecodeUtf8At(std::string_view s, std::size_t& pos) {
  // `pos` must lie inside the text; it is not checked here.
  auto lead = static_cast<unsigned char>(s[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int extra = 0;
  char32_t least = 0;
  // 0xC0 and 0xC1 could begin only overlong forms, and leads above 0xF4 only values past U+10FFFF,
  // so they fall through to the invalid case.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    least = 0x10000;
  } else {
    ++pos;
    return std::nullopt;
  }
  // Tested before the continuation bytes are touched, so a sequence cut off by the end of the text
  // is not read past it.
  if (s.size() - pos <= static_cast<std::size_t>(extra)) {
    ++pos;
    return std::nullopt;
  }
  // Keeps the lead's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes.
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    auto next = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead is given up, because the byte that did not fit may begin a character: after
      // 0xD0 0x41 fails, the "A" is still read.
      ++pos;
      return std::nullopt;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // The lead's range alone does not rule these out: 0xE0 0x80 0x80 is well formed but decodes to
  // 0, below the least value of 0x800.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

Cp1251Text ToCp1251Exact(std::string_view utf8) {
  Cp1251Text text;
  // Enough for the whole result, as no character takes more bytes here than in UTF-8.
  text.bytes.reserve(utf8.size());
  text.miss = AppendCp1251Exact(text.bytes, utf8);
  return text;
}

std::optional<Cp1251Miss> AppendCp1251Exact(std::string& out, std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    // ASCII is the same in both: a run of it goes over at once, as most of a
    // tree's names are.
    std::size_t ascii = pos;
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
    out.append(utf8.substr(pos, ascii - pos));
    pos = ascii;
    if (pos == utf8.size()) break;
    const std::size_t start = pos;
    const std::optional<char32_t> cp = DecodeUtf8At(utf8, pos);
    const std::optional<char> byte = cp ? ByteOf(*cp) : std::nullopt;
    if (!byte) {
      // Bytes that are no UTF-8 are named together, up to the next character.
      for (std::size_t next = pos; !cp && next < utf8.size() && !DecodeUtf8At(utf8, next);) {
        // Moves up only after another failed decode, so `pos` stops in front of the next valid
        // character: for 0xFF 0xFE "A" the miss has offset 0 and length 2.
        pos = next;
      }
      return Cp1251Miss{start, pos - start, cp};
    }
    out += *byte;
  }
  return std::nullopt;
}

std::string ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> cp = DecodeUtf8At(utf8, pos);
    // A four-byte character the code page lacks gives one question mark, but four stray bytes give
    // four, since a failed decode moves on by one byte.
    out += cp ? ByteOf(*cp).value_or('?') : '?';
  }
  return out;
}

std::string FromCp1251(std::string_view bytes) {
  std::string out;
  AppendFromCp1251(out, bytes);
  return out;
}

// `bytes` must not be a view into `out`, whose storage may move when it is resized.
void AppendFromCp1251(std::string& out, std::string_view bytes) {
  // Every byte's UTF-8, worked out once: names are turned back a million at a time.
  struct Utf8Of {
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
  };
  static const Utf8Of table = [] {
    Utf8Of made;
    for (int b = 0; b < 256; ++b) {
      std::string one;
      AppendUtf8(one, CodePointOf(static_cast<unsigned char>(b)));
      made.length[b] = static_cast<std::uint8_t>(one.size());
      std::copy(one.begin(), one.end(), made.bytes[b].begin());
    }
    return made;
  }();
  const std::size_t start = out.size();
  // Room for the longest case, three bytes for one. It also covers the fixed three-byte copies
  // below: the last begins no later than 3 * (n - 1).
  out.resize(start + 3 * bytes.size());
  char* at = out.data() + start;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Copies three bytes whatever the length; `at` moves on by the real length, so the next copy
    // or the final resize disposes of the spare ones.
    std::memcpy(at, table.bytes[b].data(), 3);
    at += table.length[b];
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
}

}  // namespace kolvex
