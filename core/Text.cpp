#include "core/Text.h"

namespace kolvex {

namespace {

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offset where the nth character from the end starts; npos when there are fewer.
std::size_t StartOfCharFromEnd(std::string_view s, std::size_t nth) {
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
  std::size_t end = StartOfCharFromEnd(utf8, nth - 1);
  std::string out(utf8.substr(0, start));
  out += replacement;
  out += utf8.substr(end);
  return out;
}

std::size_t NameStart(std::string_view path) {
  const std::size_t at = path.find_last_of(NameBreaks);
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
  while (path.size() > 1 && isSeparator(path.back()) && !isDrive(path[path.size() - 2])) {
    path.pop_back();
  }
  return path;
}

std::string ExtensionOf(std::string_view fileName) {
  std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(fileName.substr(dot + 1));
}

std::string WithoutExtension(std::string_view fileName) {
  return std::string(fileName.substr(0, fileName.rfind('.')));
}

}  // namespace kolvex
