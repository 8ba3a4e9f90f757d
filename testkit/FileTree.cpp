/*
 * Takes a snapshot of a folder as a sorted map, so that two states can be compared with ==. The
 * walk is recursive and holds the bytes of the files in memory.
 */
#include "testkit/FileTree.h"

#include <filesystem>

#include "testkit/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const std::u8string& text) {
  return std::string(text.begin(), text.end());
}

}  // namespace

Tree TreeOf(const std::string& folder, const std::string& skip) {
  Tree tree;
  const fs::path root = NativePath(folder);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    const std::string relative = Utf8(path.lexically_relative(root).generic_u8string());
    if (!skip.empty() && relative == skip) {
      // `continue` alone would skip just the entry itself; this keeps the walk from entering it.
      it.disable_recursion_pending();
      continue;
    }
    // symlink_status describes the link itself, so a link to a folder is recorded as a link.
    const fs::file_status status = it->symlink_status();
    if (fs::is_symlink(status)) {
      tree[relative] = "@" + Utf8(fs::read_symlink(path).u8string());
    } else if (fs::is_directory(status)) {
      tree[relative] = "/";
    } else {
      tree[relative] = "=" + ReadFile(Utf8(path.u8string()));
    }
  }
  return tree;
}
