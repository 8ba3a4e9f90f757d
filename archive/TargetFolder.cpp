/*
 * Makes folders and files below one open root, walking a name's parent parts from one open folder
 * to the next instead of resolving a whole path. Both public calls share that walk, which reuses
 * the folders left open by earlier calls as far as the names agree. Parents are opened, not
 * created, so a folder has to be made before anything in it.
 */
#include "archive/TargetFolder.h"

#include <algorithm>
#include <vector>

#include "core/Text.h"

namespace kolvex {

namespace {

// A name ("photos/raw") as the system writes a path, for a message.
std::string LocalName(std::string_view name) {
  std::string shown(name);
  std::replace(shown.begin(), shown.end(), '/', PathSeparator);
  return shown;
}

}  // namespace

TargetFolder::TargetFolder(const std::string& path)
    : path_(path), root_(Folder::Open(path, FolderUse::ReachNoFollow)) {
  if (!root_.IsOpen()) ThrowFileError(CannotOpenFolderText, path, root_.Error());
}

// The reference returned points into root_, held_ or deep_ and holds only until the next call,
// which may close or move that folder. Trailing slashes go first, so "a/b/" gives "b" in "a".
const Folder& TargetFolder::FolderHolding(std::string_view name, std::string& last) {
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    last = name;
    return root_;
  }
  last = name.substr(slash + 1);
  const std::string_view parentName = name.substr(0, slash);
  if (deep_.IsOpen() && parentName == deepName_) return deep_;
  deep_ = Folder();
  deepName_.clear();
  // Below the held levels each folder is opened from the one before, which
  // deep_ then lets go of; the last is the one kept.
  const Folder* folder = &root_;
  std::size_t depth = 0;
  // The path reached, for an error: the parts up to `end`, empty ones left out.
  const auto reached = [&](std::size_t end) {
    std::string path = path_;
    for (std::size_t start = 0; start < end;) {
      std::size_t stop = std::min(parentName.find('/', start), end);
      if (stop > start) path = JoinPath(path, parentName.substr(start, stop - start));
      start = stop + 1;
    }
    return path;
  };
  for (std::size_t start = 0; start < parentName.size();) {
    std::size_t end = parentName.find('/', start);
    if (end == std::string_view::npos) end = parentName.size();
    const std::string_view part = parentName.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    if (depth < held_.size() && held_[depth].name == part) {
      folder = &held_[depth++].folder;
      continue;
    }
    const bool held = depth < HeldFolderLevels;
    // With "a/b" held and "a/c" wanted, "a" matches, depth is 1, and "b" is closed here before "c"
    // is opened.
    if (held) held_.resize(depth);
    Folder next = folder->OpenIn(std::string(part), FolderUse::ReachNoFollow);
    if (!next.IsOpen()) ThrowFileError(CannotOpenFolderText, reached(end), next.Error());
    if (held) {
      held_.push_back({std::string(part), std::move(next)});
      // The push may have moved the held folders, so the pointer is taken afresh.
      folder = &held_.back().folder;
    } else {
      // `folder` may be deep_ itself, so it is replaced only after the next folder was opened from
      // it.
      deep_ = std::move(next);
      folder = &deep_;
    }
    ++depth;
  }
  if (folder == &deep_) deepName_ = parentName;
  return *folder;
}

void TargetFolder::MakeFolder(std::string_view name) {
  const Folder& folder = FolderHolding(name, last_);
  if (const int error = folder.MakeFolder(last_); error != 0) {
    ThrowFileError(CannotMakeFolderText, JoinPath(path_, LocalName(name)), error);
  }
}

File TargetFolder::CreateFile(std::string_view name) {
  const Folder& folder = FolderHolding(name, last_);
  return File::CreateNewIn(folder, last_, JoinPath(path_, LocalName(name)));
}

}  // namespace kolvex
