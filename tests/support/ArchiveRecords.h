#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "archive/ArchiveFormat.h"
#include "support/TempDir.h"

// Archive records made directly from the format, so that tests of the reader
// can hold any header, sound or damaged.

inline std::string RecordBytes(const kolvex::RecordHeader& header, const std::string& name,
                               const std::string& data = {}) {
  kolvex::RecordHeaderBytes bytes = kolvex::EncodeRecordHeader(header);
  return std::string(bytes.begin(), bytes.end()) + name + data;
}

inline std::string FolderRecord(const std::string& name) {
  return RecordBytes(kolvex::FolderRecordHeader(static_cast<std::int64_t>(name.size()), 0), name);
}

inline std::string FileRecord(const std::string& name, const std::string& data) {
  return RecordBytes(kolvex::FileRecordHeader(static_cast<std::int64_t>(name.size()),
                                              static_cast<std::int64_t>(data.size())),
                     name, data);
}

// A folder's whole tree: relative path to "/" for a folder or to the file's bytes.
inline std::map<std::string, std::string> TreeOf(const std::string& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    std::string relative = std::filesystem::relative(entry.path(), folder).string();
    tree[relative] = entry.is_directory() ? "/" : ReadFile(entry.path().string());
  }
  return tree;
}
