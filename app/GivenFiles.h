#pragma once

#include <string>
#include <vector>

// What the program was handed on its command line, as a file manager hands
// over what the user opened with it.
enum class GivenFiles {
  None,     // nothing: the window opens as usual
  Part,     // one part file: the join starts with it
  Archive,  // one archive: the restore starts with it
  Items,    // anything else: the paths go into the item list as a drop puts them
};

// Judges the paths (the engine's bytes). A part is known by its header, as the
// join judges the part it starts from: a file merely named like one is not a
// part. An archive has no signature of its own and is known by its extension.
GivenFiles JudgeGivenFiles(const std::vector<std::string>& paths);
