#pragma once

#include <string>
#include <string_view>

#include "core/File.h"

namespace kolvex {

// The new folder a restore fills, held open: every folder and file below it is
// made relative to it, one part of the path at a time, and never through a
// link, which another process could plant in the folder while the restore runs.
class TargetFolder {
 public:
  explicit TargetFolder(const std::string& path);
  ~TargetFolder();
  TargetFolder(const TargetFolder&) = delete;
  TargetFolder& operator=(const TargetFolder&) = delete;

  // `name` is a checked record name as a local path ("photos/raw"): relative,
  // without "." or ".." parts. Both throw FileError naming the full path when
  // a folder on the way is missing or a link, or when the name is taken.
  void MakeFolder(std::string_view name);
  File CreateFile(std::string_view name);

 private:
  // The open folder that holds the last part of `name`, which goes to `last`.
  int FolderHolding(std::string_view name, std::string& last);
  void CloseParent();

  std::string path_;
  int root_ = -1;
  // The folder written into last, kept open: records of one folder come together.
  std::string parentName_;
  int parent_ = -1;
};

}  // namespace kolvex
