#include "core/Unfinished.h"

#include <utility>

namespace kolvex {

std::string RemoveUnfinished(const std::string& path, const FolderOnDevice& folder,
                             const char* removedText) {
  if (const int error = RemoveFile(path); error != 0) {
    return std::string(CannotRemoveUnfinishedText) + " «" + path + "»: " + SystemReason(error);
  }
  std::string removed = std::string(removedText) + ": «" + path + "»";
  try {
    folder.FlushNames();
  } catch (const FileError& error) {
    // Gone here, but perhaps not from the device.
    removed += "\n" + std::string(error.what());
  }
  return removed;
}

void DiscardUnfinished(File& file, const FolderOnDevice& folder, const FileError& error,
                       const char* removedText) {
  const std::string path = file.Path();
  {
    // Closed before it is removed, as Windows needs; how the close of a file
    // being thrown away goes does not matter.
    File closing = std::move(file);
  }
  throw FileError(std::string(error.what()) + "\n" + RemoveUnfinished(path, folder, removedText));
}

}  // namespace kolvex
