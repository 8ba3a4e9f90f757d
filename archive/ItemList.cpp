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
  namespace fs = std::filesystem;
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  const fs::path item(trimmed);
  const fs::path name = item.filename();
  std::error_code error;
  fs::path resolved;
  if (name.empty() || name == "." || name == "..") {
    // A folder named by "." or ".." has no name of its own but its real one.
    resolved = fs::canonical(item, error);
  } else {
    // The item keeps the name it was given (a link stays a link); the folder
    // holding it is resolved, so that ".." through a link means what the system
    // means by it, not what the text suggests.
    resolved = fs::canonical(item.has_parent_path() ? item.parent_path() : ".", error) / name;
  }
  // A path that does not exist is refused later; it only needs to read cleanly.
  if (error) resolved = fs::absolute(item, error).lexically_normal();
  std::string normal = resolved.string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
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
