#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Reads a source tree laid out as this program's: the engines in core/,
// splitset/ and archive/, each with its window layer in a ui/ subfolder, the
// windows' program in app/, the command-line companion in cli/ and the fuzz
// targets in fuzz/. Each function returns one line per fault found, empty when
// there is none.

// An engine file that includes a Qt header or a header of a window layer.
std::vector<std::string> EngineFaults(const std::filesystem::path& root);
// Folders that include each other, directly or around a longer circle.
std::vector<std::string> FolderCircles(const std::filesystem::path& root);
// A folder that includes one not below it: the engines stand on core, each
// window layer on its engine and core/ui, app on all of them, cli on the
// engines alone, fuzz on the engines and cli. Folders without sources (data)
// are left out. A folder of the program not in that order is a fault too.
std::vector<std::string> UpwardIncludes(const std::filesystem::path& root);
// A source file its folder's CMakeLists.txt does not name, or a CMakeLists.txt
// that picks files by a pattern.
std::vector<std::string> UnlistedFiles(const std::filesystem::path& root);
