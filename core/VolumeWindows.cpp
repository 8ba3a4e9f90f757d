/*
 * Gathers a volume's figures in two steps: free space is asked for at the folder itself, then
 * cluster size and file system name at the root of the volume that holds it. If any call fails the
 * whole answer is nothing, so a caller never sees a half-filled Volume.
 */
#include <windows.h>

#include <algorithm>
#include <limits>

#include "core/Volume.h"
#include "core/WindowsText.h"

namespace kolvex {

std::optional<Volume> LookAtVolume(const std::string& folder) {
  std::wstring path = SystemPathOf(folder);
  // The calls take a folder as a folder only with its separator at the end.
  if (!path.ends_with(L'\\')) path += L'\\';
  ULARGE_INTEGER available{};
  if (!::GetDiskFreeSpaceExW(path.c_str(), &available, nullptr, nullptr)) return std::nullopt;
  // The volume's root, which the calls about the volume itself want.
  std::wstring root(path.size() + 1, L'\0');
  if (!::GetVolumePathNameW(path.c_str(), root.data(), static_cast<DWORD>(root.size()))) {
    return std::nullopt;
  }
  // Cuts the zero padding behind the name the call wrote.
  root.resize(root.find(L'\0'));
  DWORD sectorsPerCluster = 0;
  DWORD bytesPerSector = 0;
  DWORD freeClusters = 0;
  DWORD clusters = 0;
  wchar_t kind[MAX_PATH + 1] = {};
  if (!::GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &clusters) ||
      !::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, kind,
                               MAX_PATH + 1)) {
    return std::nullopt;
  }
  Volume volume;
  constexpr auto kMost = static_cast<ULONGLONG>(std::numeric_limits<std::int64_t>::max());
  // Capped before the cast, as a larger unsigned count would turn negative.
  volume.freeBytes = static_cast<std::int64_t>(std::min(available.QuadPart, kMost));
  // 8 sectors of 512 bytes give 4096. The factors are widened first, so the product is not cut to
  // 32 bits; the floor of 1 keeps the unit usable as a divisor.
  volume.unit = std::max<std::int64_t>(
      static_cast<std::int64_t>(sectorsPerCluster) * static_cast<std::int64_t>(bytesPerSector), 1);
  const std::wstring_view name(kind);
  // The whole name must match, so "exFAT" gets no limit.
  if (name == L"FAT" || name == L"FAT32") {
    volume.largestFile = FatLargestFile;
    volume.kind = Utf8Of(name);
  }
  return volume;
}

}  // namespace kolvex
