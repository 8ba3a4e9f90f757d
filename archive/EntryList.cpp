#include "archive/EntryList.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "archive/ArchiveFormat.h"
#include "archive/FolderChain.h"
#include "archive/ItemList.h"
#include "archive/PackRefusals.h"
#include "archive/SizeLooks.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// Folders by identity, in hash sets and maps: a tree of tens of thousands of
// folders makes a search tree's misses add up.
struct FolderIdHash {
  std::size_t operator()(const FileIdentity& id) const {
    return std::hash<std::uint64_t>()(id.inode) ^
           (std::hash<std::uint64_t>()(id.device) * 0x9E3779B97F4A7C15u);
  }
};

// A folder entry with the identity of the folder it names.
struct FolderAt {
  std::uint64_t entry;
  FileIdentity id;
};

// Builds the entry list; stops at the first path that cannot be packed as it is.
class Lister {
 public:
  Lister(EntryList& list, const FolderLister& listFolder, ListedSizes sizes)
      : list_(list), listFolder_(listFolder), sizes_(sizes) {}

  bool AddItem(const std::string& item) {
    std::string path = NormalizeItemPath(item);
    PathLook probe = LookAt(path);
    if (probe.kind == PathLook::Nothing) return true;
    if (probe.kind == PathLook::Other) return Refuse(NotFileOrFolderFault(path));
    if (probe.kind == PathLook::TooLong) return Refuse(PathTooLongFault(path));
    // The name: the item's own, the last component of its path.
    const std::size_t base = NameStart(path);
    EncodedName name = EncodeName(std::string_view(path).substr(base));
    if (name.miss) return Refuse(UnencodableFault(path, *name.miss, base));
    if (!Admit(path, name.backslash, name.bytes)) return false;
    // Records of one name would restore over each other; the name of anything
    // inside a folder begins with the folder's, so only the items can clash.
    // The item listed first is restored first, and the other over it.
    auto [first, unique] = itemNames_.try_emplace(name.bytes, path);
    if (!unique) return Refuse(SameNameFault(first->second, path, path.substr(base)));
    const EntryKind kind = probe.kind == PathLook::File ? EntryKind::File : EntryKind::Folder;
    Append(name.bytes, kind, true, list_.items.size(), probe.size);
    list_.items.push_back(std::move(path));
    return probe.kind != PathLook::Folder || AddTree(probe);
  }

  // Every file's size, once the listing is done, where it was not listed.
  void TakeSizes() {
    for (const SizeLooks::Size& looked : sizeLooks_.Finish()) {
      // A refusal has emptied the list.
      if (looked.entry >= list_.entries.size()) continue;
      PackEntry& entry = list_.entries[looked.entry];
      entry.listedSize = std::max<std::int64_t>(looked.size, 0);
      entry.listedItself = looked.size >= 0;
    }
  }

 private:
  // A folder reached through a link is listed as often as it is met, so that
  // each name it has gets its contents; only a folder met again on its own way
  // down, a loop, gets its record alone. Each folder's way is kept as the
  // identities from the item down to it, a set of them to look a folder up in.
  bool AddTree(const PathLook& probe) {
    std::vector<FolderAt> way;
    std::unordered_set<FileIdentity, FolderIdHash> onWay;
    // The folders found and not yet listed.
    std::vector<FolderAt> stack;
    stack.reserve(100);
    FolderAt current{list_.entries.size() - 1, probe.id};
    FolderChain chain(FolderUse::List);
    for (;;) {
      // The folders listed since the one holding this folder all lie below it,
      // the last found being listed first: the way leads back up to it.
      const std::uint64_t holder = list_.entries[current.entry].holder;
      while (!way.empty() && way.back().entry != holder) {
        onWay.erase(way.back().id);
        way.pop_back();
      }
      way.push_back(current);
      onWay.insert(current.id);
      if (!Visit(current)) return false;
      const std::string path = list_.Path(current.entry);
      const std::string name = list_.Name(current.entry);
      const std::shared_ptr<const Folder> held = chain.Open(list_, current.entry);
      const Folder& folder = *held;
      if (!folder.IsOpen()) return Refuse(UnreadableFolderFault(path, folder.Error()));
      FolderListing listing = listFolder_(folder, path);
      if (listing.error != 0) return Refuse(UnreadableFolderFault(path, listing.error));
      std::vector<SizeLooks::File> unmeasured;
      for (ListedName& found : listing.names) {
        PathLook seen = Look(folder, path, found);
        if (seen.kind == PathLook::Nothing || seen.kind == PathLook::Other) continue;
        // A regular file the listing named itself: measured by that look
        // where the listing tells sizes, else by one of its own, later.
        const bool itself = found.kind == ListedKind::File && sizes_ == ListedSizes::Taken;
        if (!AddInside(current.entry, path, name, found.name, seen, itself && found.size >= 0)) {
          return false;
        }
        if (itself && found.size < 0) {
          unmeasured.push_back({list_.entries.size() - 1, std::move(found.name)});
        }
        if (seen.kind == PathLook::Folder && !onWay.contains(seen.id)) {
          stack.push_back({list_.entries.size() - 1, seen.id});
        }
      }
      if (!unmeasured.empty()) sizeLooks_.Hand(held, std::move(unmeasured));
      if (stack.empty()) return true;
      current = stack.back();
      stack.pop_back();
    }
  }

  // Counts a listing of the folder. Links can lead to one folder by ever more
  // ways, each level of them doubling the ways to the next, and list it more
  // often than any archive could hold: a folder listed more often than
  // MaxFolderListings refuses the pack.
  bool Visit(const FolderAt& folder) {
    Visits& visits = visits_.try_emplace(folder.id, Visits{folder.entry, 0}).first->second;
    if (++visits.count <= MaxFolderListings) return true;
    return Refuse(FolderTooOftenFault(list_.Path(visits.entry), list_.Path(folder.entry)));
  }

  // What a listed name is; a regular file that the listing names as one is
  // looked at only for its size, when sizes are wanted.
  PathLook Look(const Folder& folder, const std::string& folderPath,
                const ListedName& found) const {
    // A path the system would refuse as a whole is refused, though it is
    // reached from its folder: the window and the messages use whole paths.
    if (folderPath.size() + 1 + found.name.size() >= LongestPath) return {PathLook::TooLong};
    switch (found.kind) {
      case ListedKind::File:
        // Its size, where the listing does not tell it, is looked up beside
        // the listing.
        return {PathLook::File, {}, std::max<std::int64_t>(found.size, 0)};
      case ListedKind::Other:
        return {PathLook::Other};
      default:
        break;
    }
    return folder.Look(found.name);
  }

  bool AddInside(std::uint64_t holder, const std::string& folderPath, const std::string& folderName,
                 const std::string& own, const PathLook& probe, bool itself) {
    const auto path = [&] { return JoinPath(folderPath, own); };
    if (probe.kind == PathLook::TooLong) return Refuse(PathTooLongFault(path()));
    ownBytes_.clear();
    if (std::optional<Cp1251Miss> miss = AppendCp1251Exact(ownBytes_, own)) {
      return Refuse(UnencodableFault(path(), *miss, folderPath.size() + 1));
    }
    name_.assign(folderName).append(1, '\\').append(ownBytes_);
    if (!Admit(path(), ownBytes_.find('\\') != std::string::npos, name_)) return false;
    const EntryKind kind = probe.kind == PathLook::File ? EntryKind::File : EntryKind::Folder;
    Append(ownBytes_, kind, false, holder, probe.size, itself && kind == EntryKind::File);
    return true;
  }

  // The checks every record name passes, `name` as the record stores it; `path`
  // names the file in a refusal, but for a name too long, which is named itself.
  bool Admit(const std::string& path, bool backslash, const std::string& name) {
    if (backslash) return Refuse(BackslashFault(path));
    if (static_cast<std::int64_t>(name.size()) > MaxNameLength) {
      return Refuse(NameTooLongFault(name));
    }
    if (std::optional<NameFault> fault = CheckRecordName(name)) {
      return Refuse(RefusedNameFault(path, *fault));
    }
    return true;
  }

  void Append(std::string_view own, EntryKind kind, bool dropped, std::uint64_t holder,
              std::int64_t size, bool itself = false) {
    list_.entries.push_back({list_.names.Add(own), static_cast<std::uint32_t>(own.size()), kind,
                             dropped, holder, size, itself});
  }

  bool Refuse(Fault why) {
    list_.entries.clear();
    list_.names.Clear();
    list_.items.clear();
    list_.refusal = std::move(why);
    return false;
  }

  EntryList& list_;
  const FolderLister& listFolder_;
  const ListedSizes sizes_;
  // How often each folder was listed in this pack, and the entry that listed it first.
  struct Visits {
    std::uint64_t entry;
    std::uint32_t count;
  };
  std::unordered_map<FileIdentity, Visits, FolderIdHash> visits_;
  // Record name of each item listed so far, and the item's path.
  std::unordered_map<std::string, std::string> itemNames_;
  SizeLooks sizeLooks_;
  // Reused for every name, so that listing a name allocates nothing.
  std::string ownBytes_;
  std::string name_;
};

}  // namespace

std::uint64_t NameArena::Add(std::string_view name) {
  if (blocks_.empty() || blocks_.back().size() + name.size() > kBlock) {
    blocks_.emplace_back().reserve(std::max<std::size_t>(kBlock, name.size()));
  }
  const std::uint64_t at = (blocks_.size() - 1) * kBlock + blocks_.back().size();
  blocks_.back().append(name);
  return at;
}

std::string EntryList::Name(std::size_t index) const {
  std::vector<std::size_t> chain{index};
  while (!entries[chain.back()].dropped) chain.push_back(entries[chain.back()].holder);
  std::string name;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (it != chain.rbegin()) name += '\\';
    name += OwnName(entries[*it]);
  }
  return name;
}

std::string EntryList::Path(std::size_t index) const {
  std::vector<std::size_t> chain{index};
  while (!entries[chain.back()].dropped) chain.push_back(entries[chain.back()].holder);
  std::string path = items[entries[chain.back()].holder];
  for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
    path += PathSeparator;
    AppendFromCp1251(path, OwnName(entries[*it]));
  }
  return path;
}

FolderListing ListFolder(const Folder& folder, const std::string&) {
  return folder.List();
}

EntryList BuildEntryList(const std::vector<std::string>& items, const FolderLister& lister,
                         ListedSizes sizes) {
  EntryList list;
  Lister builder(list, lister, sizes);
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (!builder.AddItem(*item)) break;
  }
  builder.TakeSizes();
  return list;
}

}  // namespace kolvex
