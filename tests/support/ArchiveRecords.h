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

// A folder's whole tree: relative path ("a/b", UTF-8) to "/" for a folder or
// to the file's bytes.
inline std::map<std::string, std::string> TreeOf(const std::string& folder) {
  const auto utf8 = [](const std::u8string& text) { return std::string(text.begin(), text.end()); };
  std::map<std::string, std::string> tree;
  const std::filesystem::path root = NativePath(folder);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative =
        utf8(std::filesystem::relative(entry.path(), root).generic_u8string());
    tree[relative] = entry.is_directory() ? "/" : ReadFile(utf8(entry.path().u8string()));
  }
  return tree;
}
