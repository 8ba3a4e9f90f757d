#pragma once

#include <cstdint>
#include <string>

#include "archive/ArchiveFormat.h"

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
