#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Outcome.h"
#include "core/Volume.h"

// Whether what a command is about to write fits where it goes, judged before
// its first byte; the refusals name the file or the folder and the sizes.
namespace kolvex {

// Where a command writes: the folder, as users see it, and its file system.
struct WriteTarget {
  std::string folder;
  Volume volume;
};
// The folder holding the file or folder `path`, looked at; nothing when it
// cannot be, and then nothing is checked.
std::optional<WriteTarget> TargetOf(const std::string& path);

// Refuses `needed` bytes that the target's free space does not hold.
std::optional<Fault> CheckRoom(const WriteTarget& target, std::int64_t needed);
// Refuses a file `path` of `size` bytes larger than the target's file system holds.
std::optional<Fault> CheckFileSize(const WriteTarget& target, const std::string& path,
                                   std::int64_t size);

Fault NoRoomFault(const std::string& folder, std::int64_t needed, std::int64_t free);
Fault TooLargeFileFault(const std::string& path, std::int64_t size, const Volume& volume);

}  // namespace kolvex
