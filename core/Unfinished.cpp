#include "core/Unfinished.h"

#include <utility>

namespace kolvex {

FileFault RemoveUnfinished(const std::string& path, const FolderOnDevice& folder,
                           const char* removedText) {
  if (const int error = RemoveFile(path); error != 0) {
    return {.phrase = CannotRemoveUnfinishedText, .path = path, .error = error};
  }
  FileFault removed{.shape = FileFault::Removed, .phrase = removedText, .path = path};
  try {
    folder.FlushNames();
  } catch (const FileError& error) {
    // Gone here, but perhaps not from the device.
    removed.notes.push_back(error.Fault());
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
  FileFault fault = error.Fault();
  fault.notes.push_back(RemoveUnfinished(path, folder, removedText));
  throw FileError(std::move(fault));
}

}  // namespace kolvex
