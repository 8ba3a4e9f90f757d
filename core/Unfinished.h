#pragma once

#include <string>

#include "core/File.h"
#include "core/Folder.h"

// A file a command began and could not finish is removed, so that nothing
// half written is ever taken for whole: a part, a joined file or an archive
// that ends on a border of its own format shows no sign of what it lacks.
namespace kolvex {

// Followed by the file's name and the system's reason.
inline constexpr const char* CannotRemoveUnfinishedText = "Не удалось удалить неполный файл";

// Removes the closed file `path` from `folder`, its removal on the device too,
// and says what became of it: `removedText` and the name, or that it could not
// be removed and why.
FileFault RemoveUnfinished(const std::string& path, const FolderOnDevice& folder,
                           const char* removedText);

// Closes and removes `file`, which the command was writing when `error` ended
// it, then throws the error again with what became of the file on a line of
// its own.
[[noreturn]] void DiscardUnfinished(File& file, const FolderOnDevice& folder,
                                    const FileError& error, const char* removedText);

}  // namespace kolvex
