#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kolvex {

// What the file system holding a folder offers, looked at before a command
// writes its first byte: a copy that would end on a full disk or at the file
// system's largest file is refused before it begins.
struct Volume {
  // Free bytes this user may fill.
  std::int64_t freeBytes = 0;
  // The allocation unit: every file takes up whole units.
  std::int64_t unit = 1;
  // The largest file the file system holds; nothing where no file could reach
  // its limit.
  std::optional<std::int64_t> largestFile;
  // The file system's kind as users know it ("FAT32"), for the messages; set
  // where largestFile is.
  std::string kind;
};

// FAT12, FAT16 and FAT32 keep a file's size in 32 bits.
inline constexpr std::int64_t FatLargestFile = 4294967295;

// The file system holding the folder `folder`; nothing when it cannot be
// looked at (the folder is missing, say): then no check is made, and creating
// the file fails later, naming it.
std::optional<Volume> LookAtVolume(const std::string& folder);

}  // namespace kolvex
