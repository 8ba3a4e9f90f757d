/*
 * Checks the include lines and build lists of a source tree as plain text, without preprocessing.
 * Folders and SourcesIn walk the tree, IncludesOf takes the include lines out of a file, and
 * FolderGraph turns them into edges between folders, which FolderCircles and UpwardIncludes judge.
 * EngineFaults looks at the include lines themselves, and UnlistedFiles at each folder's
 * CMakeLists.txt. The checks share only constant tables and read the tree anew on each call, so
 * they can run in any order.
 */
#include "layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

// The walk starts from these folders alone. One added here that holds sources needs an entry in
// kBelow too, or UpwardIncludes reports it.
const std::vector<std::string> kTopFolders = {"core", "splitset", "archive", "app",
                                              "cli",  "fuzz",     "testkit"};
// Matched by the exact folder name, so "core/ui" is not an engine folder although it lies below
// "core".
const std::set<std::string> kEngineFolders = {"core", "splitset", "archive"};
// The folders each folder may include, besides itself.
const std::map<std::string, std::set<std::string>> kBelow = {
    {"core", {}},
    {"splitset", {"core"}},
    {"archive", {"core"}},
    {"core/ui", {"core"}},
    {"splitset/ui", {"core", "core/ui", "splitset"}},
    {"archive/ui", {"core", "core/ui", "archive"}},
    {"app", {"core", "core/ui", "splitset", "splitset/ui", "archive", "archive/ui"}},
    {"cli", {"core", "splitset", "archive"}},
    {"fuzz", {"core", "splitset", "archive", "cli", "testkit"}},
    {"testkit", {}},
};

// A file that cannot be opened reads as empty text, so a folder without a CMakeLists.txt has each
// of its sources reported by UnlistedFiles.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsSource(const fs::path& path) {
  return path.extension() == ".cpp" || path.extension() == ".h";
}

// "app" must match whole, "core/ui" matches by its ending, and a folder deeper down, such as
// "core/ui/x", by its middle.
bool IsWindowFolder(const std::string& folder) {
  return folder == "app" || folder.ends_with("/ui") || folder.find("/ui/") != std::string::npos;
}

// Every folder of the program below `root`, relative to it, in a fixed order.
std::vector<std::string> Folders(const fs::path& root) {
  std::vector<std::string> folders;
  for (const std::string& top : kTopFolders) {
    // A top folder that is absent is passed over, since iterating it would throw; a partial tree
    // can thus be checked.
    if (!fs::is_directory(root / top)) continue;
    folders.push_back(top);
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (entry.is_directory())
        folders.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

std::vector<fs::path> SourcesIn(const fs::path& root, const std::string& folder) {
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(root / folder)) {
    // Not recursive: sources in a subfolder belong to that folder's own entry in Folders.
    if (entry.is_regular_file() && IsSource(entry.path())) sources.push_back(entry.path());
  }
  // Directory iteration has no set order; sorting keeps the order of the faults the same from run
  // to run.
  std::sort(sources.begin(), sources.end());
  return sources;
}

struct Include {
  bool angled;
  std::string name;
};

// The header named by a line "#include <name>" or "#include "name"", spaces allowed
// around the "#"; nothing for any other line.
std::optional<Include> IncludeOn(std::string_view line) {
  // Holds the view by reference, so each call shortens `line` itself and the parse goes on from
  // its new front.
  auto skipSpaces = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipSpaces();
  if (!line.starts_with('#')) return std::nullopt;
  line.remove_prefix(1);
  skipSpaces();
  if (!line.starts_with("include")) return std::nullopt;
  // No space is needed after the word, so #include<x> is read too, while #include_next stops at
  // the next test because '_' opens no header name.
  line.remove_prefix(7);
  skipSpaces();
  if (line.empty() || (line.front() != '<' && line.front() != '"')) return std::nullopt;
  const bool angled = line.front() == '<';
  line.remove_prefix(1);
  const std::size_t end = line.find(angled ? '>' : '"');
  if (end == std::string_view::npos) return std::nullopt;
  return Include{angled, std::string(line.substr(0, end))};
}

// Each line is judged alone, so an include inside an inactive #if counts like any other.
std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> includes;
  std::istringstream text(ReadText(file));
  std::string line;
  while (std::getline(text, line)) {
    if (std::optional<Include> include = IncludeOn(line)) includes.push_back(*include);
  }
  return includes;
}

// Whether a build list names the file as a word of its own: a file name
// inside another (MainWindow.h in OldMainWindow.h) does not count.
bool Names(const std::string& list, const std::string& fileName) {
  auto separates = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '(' || c == ')';
  };
  // A rejected hit moves the search on by one character. In "OldMainWindow.h MainWindow.h" the hit
  // at 3 follows a 'd' and fails; the one at 16 follows a space and ends the text, so it counts.
  for (std::size_t at = list.find(fileName); at != std::string::npos;
       at = list.find(fileName, at + 1)) {
    const std::size_t after = at + fileName.size();
    if ((at == 0 || separates(list[at - 1])) && (after == list.size() || separates(list[after]))) {
      return true;
    }
  }
  return false;
}

// "core/ui/Seam.h" gives "core/ui". A name without a slash gives an empty string, which matches no
// folder of the tree.
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash);
}

bool IsQtHeader(const std::string& name) {
  return name.starts_with("Q") || name.starts_with("qt") || name.starts_with("Qt");
}

// Which folders the files of each folder include, by the folder of each header.
std::map<std::string, std::set<std::string>> FolderGraph(const fs::path& root) {
  const std::vector<std::string> folders = Folders(root);
  const std::set<std::string> known(folders.begin(), folders.end());
  std::map<std::string, std::set<std::string>> graph;
  for (const std::string& folder : folders) {
    for (const fs::path& file : SourcesIn(root, folder)) {
      for (const Include& include : IncludesOf(file)) {
        const std::string target = FolderOf(include.name);
        // Quoted names are taken as paths from the root. Includes within the same folder and from
        // folders outside the walk make no edge, and a folder without edges gets no key, so
        // callers must look it up with find.
        if (!include.angled && target != folder && known.contains(target)) {
          graph[folder].insert(target);
        }
      }
    }
  }
  return graph;
}

}  // namespace

std::vector<std::string> EngineFaults(const fs::path& root) {
  std::vector<std::string> faults;
  for (const std::string& folder : Folders(root)) {
    if (!kEngineFolders.contains(folder)) continue;
    for (const fs::path& file : SourcesIn(root, folder)) {
      const std::string shown = folder + "/" + file.filename().string();
      for (const Include& include : IncludesOf(file)) {
        if (include.angled && IsQtHeader(include.name)) {
          faults.push_back(shown + " includes the Qt header <" + include.name + ">");
        } else if (!include.angled && IsWindowFolder(FolderOf(include.name))) {
          faults.push_back(shown + " includes the window-layer header \"" + include.name + "\"");
        }
      }
    }
  }
  return faults;
}

std::vector<std::string> FolderCircles(const fs::path& root) {
  const auto graph = FolderGraph(root);
  std::vector<std::string> circles;
  std::set<std::string> done;
  std::vector<std::string> path;
  // Depth first; a folder met again while it is still on the path closes a circle.
  auto visit = [&](auto& self, const std::string& folder) -> void {
    // The circle is the part of the path from the first meeting on: with core/ui, app, splitset/ui
    // on the path, meeting core/ui again gives "core/ui -> app -> splitset/ui -> core/ui".
    const auto onPath = std::find(path.begin(), path.end(), folder);
    if (onPath != path.end()) {
      std::string circle;
      for (auto it = onPath; it != path.end(); ++it) circle += *it + " -> ";
      circles.push_back(circle + folder);
      return;
    }
    // Each folder's edges are followed once, which bounds the search. Where circles share folders
    // not every one need be listed, but a graph with a circle yields at least one line.
    if (done.contains(folder)) return;
    path.push_back(folder);
    if (const auto edges = graph.find(folder); edges != graph.end()) {
      for (const std::string& next : edges->second) self(self, next);
    }
    path.pop_back();
    done.insert(folder);
  };
  for (const auto& [folder, edges] : graph) visit(visit, folder);
  return circles;
}

std::vector<std::string> UpwardIncludes(const fs::path& root) {
  std::vector<std::string> faults;
  const auto graph = FolderGraph(root);
  for (const std::string& folder : Folders(root)) {
    // Must come before the lookup in kBelow, or a folder that only groups others would need a
    // place in the order.
    if (SourcesIn(root, folder).empty()) continue;
    const auto below = kBelow.find(folder);
    if (below == kBelow.end()) {
      faults.push_back(folder + " has no place among the layers");
      continue;
    }
    const auto edges = graph.find(folder);
    if (edges == graph.end()) continue;
    for (const std::string& target : edges->second) {
      // Only direct edges are judged, so kBelow has to list each folder that may be included, not
      // just the nearest layer: app names core as well as core/ui.
      if (!below->second.contains(target)) faults.push_back(folder + " includes " + target);
    }
  }
  return faults;
}

std::vector<std::string> UnlistedFiles(const fs::path& root) {
  std::vector<std::string> faults;
  for (const std::string& folder : Folders(root)) {
    const std::vector<fs::path> sources = SourcesIn(root, folder);
    if (sources.empty()) continue;
    const fs::path listPath = root / folder / "CMakeLists.txt";
    const std::string list = ReadText(listPath);
    // The files are still looked up after this fault, so a folder that uses a pattern can get this
    // line and one for each file it does not name.
    if (list.find("GLOB") != std::string::npos) {
      faults.push_back(folder + "/CMakeLists.txt picks its files by a pattern");
    }
    for (const fs::path& file : sources) {
      if (!Names(list, file.filename().string())) {
        faults.push_back(folder + "/" + file.filename().string() + " is not named in " + folder +
                         "/CMakeLists.txt");
      }
    }
  }
  return faults;
}
