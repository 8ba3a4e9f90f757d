/*
 * Judges sizes against a snapshot of the target's volume. TargetOf takes that snapshot once,
 * CheckRoom and CheckFileSize compare against it without asking the system again, and the two
 * Fault builders phrase the refusals.
 */
#include "core/Room.h"

#include "core/Folder.h"
#include "core/Text.h"

namespace kolvex {

std::optional<WriteTarget> TargetOf(const std::string& path) {
  // Trailing separators go first: "a/b/" is then looked at in "a", not in "a/b", which may not
  // exist yet.
  const std::string folder = FolderPartOf(WithoutTrailingSeparators(path));
  std::optional<Volume> volume = LookAtVolume(folder);
  if (!volume) return std::nullopt;
  return WriteTarget{FullPath(folder), *volume};
}

std::optional<Fault> CheckRoom(const WriteTarget& target, std::int64_t needed) {
  // An exact fit passes.
  if (needed <= target.volume.freeBytes) return std::nullopt;
  return NoRoomFault(target.folder, needed, target.volume.freeBytes);
}

std::optional<Fault> CheckFileSize(const WriteTarget& target, const std::string& path,
                                   std::int64_t size) {
  const std::optional<std::int64_t>& largest = target.volume.largestFile;
  // With a limit of 4294967295, a file of that size passes and one of 4294967296 is refused.
  if (!largest || size <= *largest) return std::nullopt;
  return TooLargeFileFault(path, size, target.volume);
}

Fault NoRoomFault(const std::string& folder, std::int64_t needed, std::int64_t free) {
  return Phrased("Не хватает места в папке {}: нужно {}, свободно {}",
                 {PathValue(folder), SizeValue(needed), SizeValue(free)});
}

Fault TooLargeFileFault(const std::string& path, std::int64_t size, const Volume& volume) {
  return Phrased("Файл {} будет размером {}, а файловая система {} не хранит файлы больше {}",
                 {PathValue(path), SizeValue(size), TextValue(volume.kind),
                  SizeValue(volume.largestFile.value_or(0))});
}

}  // namespace kolvex
