#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Folder.h"
#include "core/Outcome.h"

namespace kolvex {

enum class EntryKind : std::uint8_t { File, Folder };

// One record the pack will write, held small: a tree of a million files is
// listed whole before the archive exists. Its name is its own part alone; the
// folder holding it supplies the rest.
struct PackEntry {
  std::uint64_t nameAt = 0;  // in EntryList::names, Windows-1251 as the record stores it
  std::uint32_t nameLength = 0;
  EntryKind kind = EntryKind::File;
  bool dropped = false;  // an item of the list itself, not something found inside one
  // An item: its place in EntryList::items; anything else: the entry of the folder holding it.
  std::uint64_t holder = 0;
  // A file's size when it was listed, for a progress total and the archive's
  // size, when the sizes were asked for; its record takes the size the file has
  // when it is copied.
  std::int64_t listedSize = 0;
  // The listing named it a regular file, not a link, and measured it: it may
  // be opened on the strength of that look.
  bool listedItself = false;
};

// Lists the folder `folder`, open for listing and not read before, whose path
// is `path`.
using FolderLister = std::function<FolderListing(const Folder& folder, const std::string& path)>;
// The folder's own listing.
FolderListing ListFolder(const Folder& folder, const std::string& path);

// Names back to back in blocks of a megabyte: they never move as the list
// grows, and no more room is taken than the block being filled.
class NameArena {
 public:
  // Where `name` is kept from now on.
  std::uint64_t Add(std::string_view name);
  std::string_view At(std::uint64_t at, std::size_t length) const {
    return std::string_view(blocks_[at / kBlock]).substr(at % kBlock, length);
  }
  void Clear() { blocks_.clear(); }

 private:
  static constexpr std::uint64_t kBlock = 1 << 20;
  std::vector<std::string> blocks_;
};

struct EntryList {
  // In chunks too: a million entries are never copied to a larger block.
  std::deque<PackEntry> entries;
  NameArena names;
  // The items' paths as they were listed.
  std::vector<std::string> items;
  // Why nothing may be packed, naming the path; none when the entries are
  // ready to be written.
  Fault refusal;

  std::string_view OwnName(const PackEntry& entry) const {
    return names.At(entry.nameAt, entry.nameLength);
  }
  // The record's name bytes, relative to the folder holding the item.
  std::string Name(std::size_t index) const;
  // The full path of the file or folder.
  std::string Path(std::size_t index) const;
};

// Whether BuildEntryList looks up every file's size (a progress total needs
// them) or leaves files whose kind the folder listing tells unlooked at.
enum class ListedSizes { Taken, Skipped };

// How often one folder may be listed in a pack, reached by links through as
// many ways.
inline constexpr std::uint32_t MaxFolderListings = 16;

// Lists the items, the last first, each folder followed by its whole tree: the
// direct contents of a folder together, in listing order, and the folder found
// most recently among those not yet listed next. Items that no longer exist are
// left out, and so is anything inside a folder that is neither a regular file
// nor a folder. Links are followed: a folder that two names lead to is listed
// under each, its contents packed twice; a link back to a folder on its own way
// down from the item, a loop, gets its record but is not listed again.
// Everything that would keep a name from coming back from the archive as it
// went in is refused here, before anything is written: a name the archive
// cannot carry exactly, two items of one name, a folder that cannot be listed,
// an item that is neither a file nor a folder, a folder listed more often than
// MaxFolderListings.
EntryList BuildEntryList(const std::vector<std::string>& items,
                         const FolderLister& lister = ListFolder,
                         ListedSizes sizes = ListedSizes::Taken);

}  // namespace kolvex
