#include "archive/ItemList.h"

#include <string_view>

#include "core/File.h"
#include "core/Folder.h"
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
  return FullPath(path);
}

ItemKind ClassifyDroppedPath(const std::string& path) {
  if (HoldsLineBreak(path)) return ItemKind::Rejected;
  if (FolderExists(path)) {
    // A root has no name to store.
    return FileNameOf(NormalizeItemPath(path)).empty() ? ItemKind::Rejected : ItemKind::Folder;
  }
  return FileExists(path) ? ItemKind::File : ItemKind::Rejected;
}

std::string DefaultArchiveName(const std::string& path, ItemKind kind) {
  std::string name = FileNameOf(NormalizeItemPath(path));
  return kind == ItemKind::File ? WithoutExtension(name) : name;
}

}  // namespace kolvex
