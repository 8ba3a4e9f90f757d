/*
 * Cuts UTF-8 text by code points, splits and joins paths at NameBreaks, and words counts and sizes
 * for users. The character functions rest on StartOfCharFromEnd, which walks back over
 * continuation bytes, and the path functions on NameStart, which finds the last break. All work on
 * the text alone and never ask the file system.
 */
#include "core/Text.h"

#include <array>

namespace kolvex {

namespace {

bool IsContinuation(char c) {
  // Continuation bytes have the form 10xxxxxx; any other byte starts a character.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset where the nth character from the end starts; npos when there are fewer.
std::size_t StartOfCharFromEnd(std::string_view s, std::size_t nth) {
  // In "жук", six bytes, nth 1 gives 4, nth 3 gives 0 and nth 4 gives npos; nth 0 gives the end,
  // 6.
  std::size_t pos = s.size();
  for (std::size_t i = 0; i < nth; ++i) {
    if (pos == 0) return std::string_view::npos;
    --pos;
    while (pos > 0 && IsContinuation(s[pos])) --pos;
  }
  return pos;
}

}  // namespace

std::size_t CharCount(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) count += IsContinuation(c) ? 0 : 1;
  return count;
}

std::string DropLastChars(std::string_view utf8, std::size_t n) {
  std::size_t start = StartOfCharFromEnd(utf8, n);
  return start == std::string_view::npos ? std::string() : std::string(utf8.substr(0, start));
}

std::string ReplaceCharFromEnd(std::string_view utf8, std::size_t nth, char replacement) {
  std::size_t start = StartOfCharFromEnd(utf8, nth);
  if (start == std::string_view::npos) return std::string(utf8);
  // The replaced character ends where the next one starts, or at the text's end for nth 1. nth
  // must be at least 1, as 0 would wrap here.
  std::size_t end = StartOfCharFromEnd(utf8, nth - 1);
  std::string out(utf8.substr(0, start));
  out += replacement;
  out += utf8.substr(end);
  return out;
}

std::size_t NameStart(std::string_view path) {
  const std::size_t at = path.find_last_of(NameBreaks);
  // A path that ends in a break gives its own length, so its file name is empty.
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string FileNameOf(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

std::string FolderPartOf(std::string_view path) {
  const std::size_t start = NameStart(path);
  if (start == 0) return ".";
  std::string_view folder = path.substr(0, start);
  const bool separator = folder.back() != ':';
  // "/a/b" has start 3 and 'a' before the separator, which is dropped. "/b" has start 1 and keeps
  // its root; "a//b" keeps "a//".
  if (separator && start >= 2 && NameBreaks.find(folder[start - 2]) == std::string_view::npos) {
    folder.remove_suffix(1);
  }
  return std::string(folder);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && NameBreaks.find(path.back()) == std::string_view::npos) {
    path += PathSeparator;
  }
  path += name;
  return path;
}

std::string WithoutTrailingSeparators(std::string path) {
  const auto isSeparator = [](char c) {
    return c != ':' && NameBreaks.find(c) != std::string::npos;
  };
  const auto isDrive = [](char c) { return c == ':' && NameBreaks.find(c) != std::string::npos; };
  // The size test keeps "/" whole, and the drive test keeps "C:\", since "C:" alone means the
  // drive's current folder. On POSIX ':' is an ordinary character and isDrive is never true.
  while (path.size() > 1 && isSeparator(path.back()) && !isDrive(path[path.size() - 2])) {
    path.pop_back();
  }
  return path;
}

std::string ExtensionOf(std::string_view fileName) {
  // A leading dot counts as well: ".profile" has the extension "profile".
  std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot + 1));
}

std::string WithoutExtension(std::string_view fileName) {
  // Without a dot rfind gives npos, which as a length takes the whole name.
  return std::string(fileName.substr(0, fileName.rfind('.')));
}

std::string GroupedDigits(std::int64_t count) {
  const std::string digits = std::to_string(count);
  const std::size_t sign = count < 0 ? 1 : 0;
  std::string grouped = digits.substr(0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    // A space goes in where a multiple of three digits remains: 1234567 gets one before 2 and one
    // before 5. The test against sign keeps one from following the minus or leading the number.
    if (i > sign && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

std::string ReadableSize(std::int64_t bytes) {
  const std::string exact = GroupedDigits(bytes) + " байт";
  // Negative values leave here too, so the cast to unsigned below sees only positive ones.
  if (bytes < 1024) return exact;
  static constexpr std::array<const char*, 6> kUnits = {"КиБ", "МиБ", "ГиБ", "ТиБ", "ПиБ", "ЭиБ"};
  const auto value = static_cast<std::uint64_t>(bytes);
  std::size_t k = 0;
  while (k + 1 < kUnits.size() && value >> (10 * (k + 2)) != 0) ++k;
  // Tenths of the unit, rounded; unsigned, as ten units of 2^60 pass 2^63.
  auto tenths = [value](std::size_t at) {
    const std::uint64_t unit = std::uint64_t{1} << (10 * (at + 1));
    // Whole units and remainder are scaled apart, so that ten times the value cannot overflow.
    // 1536 gives 1 * 10 + (5120 + 512) / 1024 = 15, shown as 1,5 КиБ.
    return value / unit * 10 + (value % unit * 10 + unit / 2) / unit;
  };
  std::uint64_t shown = tenths(k);
  // 1023,96 МиБ is shown as 1,0 ГиБ, not as 1024,0 МиБ.
  if (shown >= 10240 && k + 1 < kUnits.size()) shown = tenths(++k);
  return std::to_string(shown / 10) + "," + std::to_string(shown % 10) + " " + kUnits[k] + " (" +
         exact + ")";
}

}  // namespace kolvex
