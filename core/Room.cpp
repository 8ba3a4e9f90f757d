#include "core/Room.h"

#include "core/Folder.h"
#include "core/Text.h"

namespace kolvex {

std::optional<WriteTarget> TargetOf(const std::string& path) {
  const std::string folder = FolderPartOf(WithoutTrailingSeparators(path));
  std::optional<Volume> volume = LookAtVolume(folder);
  if (!volume) return std::nullopt;
  return WriteTarget{FullPath(folder), *volume};
}

std::optional<std::string> CheckRoom(const WriteTarget& target, std::int64_t needed) {
  if (needed <= target.volume.freeBytes) return std::nullopt;
  return NoRoomText(target.folder, needed, target.volume.freeBytes);
}

std::optional<std::string> CheckFileSize(const WriteTarget& target, const std::string& path,
                                         std::int64_t size) {
  const std::optional<std::int64_t>& largest = target.volume.largestFile;
  if (!largest || size <= *largest) return std::nullopt;
  return TooLargeFileText(path, size, target.volume);
}

std::string NoRoomText(const std::string& folder, std::int64_t needed, std::int64_t free) {
  return "Не хватает места в папке «" + folder + "»: нужно " + ReadableSize(needed) +
         ", свободно " + ReadableSize(free);
}

std::string TooLargeFileText(const std::string& path, std::int64_t size, const Volume& volume) {
  return "Файл «" + path + "» будет размером " + ReadableSize(size) + ", а файловая система " +
         volume.kind + " не хранит файлы больше " + ReadableSize(volume.largestFile.value_or(0));
}

}  // namespace kolvex
