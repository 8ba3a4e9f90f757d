#include "archive/ItemList.h"

#include <filesystem>
#include <string_view>

#include "core/File.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// What the list's text would split into two lines: line feed, carriage return,
// the paragraph separator U+2029 and the text frame marks U+FDD0, U+FDD1.
bool HoldsLineBreak(std::string_view path) {
  for (std::string_view mark : {"\n", "\r", "\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"}) {
    if (path.find(mark) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

std::string NormalizeItemPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  std::string normal = (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
  while (!normal.empty() && normal.back() == '/') normal.pop_back();
  return normal.empty() ? "/" : normal;
}

ItemKind ClassifyDroppedPath(const std::string& path) {
  if (HoldsLineBreak(path)) return ItemKind::Rejected;
  if (FolderExists(path)) {
    return NormalizeItemPath(path) == "/" ? ItemKind::Rejected : ItemKind::Folder;
  }
  return FileExists(path) ? ItemKind::File : ItemKind::Rejected;
}

std::string DefaultArchiveName(const std::string& path, ItemKind kind) {
  std::string name = FileNameOf(NormalizeItemPath(path));
  return kind == ItemKind::File ? WithoutExtension(name) : name;
}

}  // namespace kolvex
