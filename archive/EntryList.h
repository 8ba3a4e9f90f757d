#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kolvex {

enum class EntryKind { File, Folder };

// One record the pack will write.
struct PackEntry {
  std::string path;  // full path of the file or folder
  EntryKind kind;
  std::string name;  // the record's name bytes, relative to the folder holding the item
  // A file's size when it was listed, for a progress total; its record takes
  // the size the file has when it is copied.
  std::int64_t listedSize = 0;
};

// The names in a folder, in the order the folder gives them, without "." and
// "..", or the system's reason why the folder could not be listed.
struct FolderListing {
  std::vector<std::string> names;
  int error = 0;
};
using FolderLister = std::function<FolderListing(const std::string& folder)>;
FolderListing ListFolder(const std::string& folder);

struct EntryList {
  std::vector<PackEntry> entries;
  // Why nothing may be packed, naming the path; empty when the entries are
  // ready to be written.
  std::string refusal;
};

// Lists the items, the last first, each folder followed by its whole tree: the
// direct contents of a folder together, in listing order, and the folder found
// most recently among those not yet listed next. Items that no longer exist are
// left out, and so is anything inside a folder that is neither a regular file
// nor a folder. Links are followed; a folder met again through a link (also one
// leading back into its own tree) gets its record but is not listed again.
// Everything that would keep a name from coming back from the archive as it
// went in is refused here, before anything is written: a name the archive
// cannot carry exactly, two items of one name, a folder that cannot be listed,
// an item that is neither a file nor a folder.
EntryList BuildEntryList(const std::vector<std::string>& items,
                         const FolderLister& lister = ListFolder);

}  // namespace kolvex
