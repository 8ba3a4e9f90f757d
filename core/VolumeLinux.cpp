#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>

#include <limits>

#include "core/Volume.h"

namespace kolvex {

namespace {

// Bytes in `count` units of `unit`, no more than a signed 64-bit size holds.
std::int64_t Bytes(std::uint64_t count, std::uint64_t unit) {
  constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (unit != 0 && count > kMost / unit) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(count * unit);
}

}  // namespace

std::optional<Volume> LookAtVolume(const std::string& folder) {
  struct statvfs space {};
  struct statfs kind {};
  if (::statvfs(folder.c_str(), &space) != 0 || ::statfs(folder.c_str(), &kind) != 0) {
    return std::nullopt;
  }
  Volume volume;
  volume.unit = space.f_frsize > 0 ? Bytes(space.f_frsize, 1) : 1;
  volume.freeBytes = Bytes(space.f_bavail, static_cast<std::uint64_t>(volume.unit));
  // The vfat and msdos drivers' mark: FAT12, FAT16 and FAT32 alike.
  if (kind.f_type == MSDOS_SUPER_MAGIC) {
    volume.largestFile = FatLargestFile;
    // The one driver serves all three; the system does not say which it is.
    volume.kind = "FAT";
  }
  return volume;
}

}  // namespace kolvex
