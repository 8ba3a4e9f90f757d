#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/File.h"
#include "core/Folder.h"

namespace kolvex {

// The new folder a restore fills, held open: every folder and file below it is
// made relative to it, one part of the path at a time, and never through a
// link, which another process could plant in the folder while the restore runs.
// On Windows the folders are held as handles too, opened without following a
// link or a junction, and everything below is made relative to them.
class TargetFolder {
 public:
  explicit TargetFolder(const std::string& path);
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;

  // `name` is a checked record name as a local path ("photos/raw"): relative,
  // without "." or ".." parts. Both throw FileError naming the full path when
  // a folder on the way is missing or a link, or when the name is taken.
  void MakeFolder(std::string_view name);
  File CreateFile(std::string_view name);

 private:
  // The open folder that holds the last part of `name`, which goes to `last`.
  const Folder& FolderHolding(std::string_view name, std::string& last);

  std::string path_;
  Folder root_;
  std::string last_;  // the last part of the name in hand
  // The folders on the way to the one written into last, held open: records
  // of one folder come together, and the next folder is mostly a neighbour,
  // so a new folder costs one open. Only the first levels are held, so that a
  // deep tree cannot use up the descriptors.
  struct Held {
    std::string name;
    Folder folder;
  };
  std::vector<Held> held_;
  // A folder below the held levels, written into last.
  std::string deepName_;
  Folder deep_;
};

}  // namespace kolvex
