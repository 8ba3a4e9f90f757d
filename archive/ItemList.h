#pragma once

#include <string>

namespace kolvex {

// The item list holds at most this many dropped files and folders.
inline constexpr int MaxItems = 1000;

enum class ItemKind { Rejected, File, Folder };

// A path as the archive sees it: absolute, without "." and ".." parts, doubled
// or trailing separators; a root stays "/" (on Windows "C:\").
std::string NormalizeItemPath(const std::string& path);

// What a dropped path is: a folder other than the root (which has no name to
// store), a regular file, or nothing the list takes. A path with a line break is
// refused too: the list shows one item per line.
ItemKind ClassifyDroppedPath(const std::string& path);

// The archive name offered for the first item: a folder's own name, a file's
// name less its extension (report.final.doc gives report.final, .profile nothing).
std::string DefaultArchiveName(const std::string& path, ItemKind kind);

}  // namespace kolvex
