#include "archive/EntryList.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "archive/ArchiveFormat.h"
#include "archive/ItemList.h"
#include "archive/PackRefusals.h"

namespace kolvex {

namespace {

// One look at a path, following links, as the existence tests do.
struct Probe {
  enum Kind { Nothing, File, Folder, Other, TooLong } kind = Nothing;
  std::pair<dev_t, ino_t> id{};
  std::int64_t size = 0;
};

Probe ProbePath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return {errno == ENAMETOOLONG ? Probe::TooLong : Probe::Nothing};
  }
  if (S_ISREG(st.st_mode)) return {Probe::File, {}, st.st_size};
  if (S_ISDIR(st.st_mode)) return {Probe::Folder, {st.st_dev, st.st_ino}};
  return {Probe::Other};
}

// Builds the entry list; stops at the first path that cannot be packed as it is.
class Lister {
 public:
  Lister(EntryList& list, const FolderLister& listFolder) : list_(list), listFolder_(listFolder) {}

  bool AddItem(const std::string& item) {
    std::string path = NormalizeItemPath(item);
    Probe probe = ProbePath(path);
    if (probe.kind == Probe::Nothing) return true;
    if (probe.kind == Probe::Other) return Refuse(NotFileOrFolderText(path));
    // The name base: the item's folder, up to and including its last "/".
    base_ = path.rfind('/') + 1;
    if (!Add(path, probe)) return false;
    // Records of one name would restore over each other; the name of anything
    // inside a folder begins with the folder's, so only the items can clash.
    auto [first, unique] = itemNames_.try_emplace(list_.entries.back().name, path);
    if (!unique) return Refuse(SameNameText(path, first->second, path.substr(base_)));
    return probe.kind != Probe::Folder || AddTree(path, probe);
  }

 private:
  bool AddTree(const std::string& top, const Probe& probe) {
    std::set<std::pair<dev_t, ino_t>> listed{probe.id};
    std::vector<std::string> stack;
    stack.reserve(100);
    std::string current = top;
    for (;;) {
      FolderListing listing = listFolder_(current);
      if (listing.error != 0) return Refuse(UnreadableFolderText(current, listing.error));
      for (const std::string& name : listing.names) {
        std::string path = current + "/" + name;
        Probe found = ProbePath(path);
        if (found.kind == Probe::Nothing || found.kind == Probe::Other) continue;
        if (!Add(path, found)) return false;
        if (found.kind == Probe::Folder && listed.insert(found.id).second) stack.push_back(path);
      }
      if (stack.empty()) return true;
      current = std::move(stack.back());
      stack.pop_back();
    }
  }

  bool Add(const std::string& path, const Probe& probe) {
    if (probe.kind == Probe::TooLong) return Refuse(PathTooLongText(path));
    EncodedName name = EncodeName(std::string_view(path).substr(base_));
    if (name.miss) return Refuse(UnencodableText(path, *name.miss, base_));
    if (name.backslash) return Refuse(BackslashText(path));
    if (static_cast<std::int64_t>(name.bytes.size()) > MaxNameLength) {
      return Refuse(NameTooLongText(path));
    }
    if (std::optional<NameFault> fault = CheckRecordName(name.bytes)) {
      return Refuse(RefusedNameText(path, *fault));
    }
    EntryKind kind = probe.kind == Probe::File ? EntryKind::File : EntryKind::Folder;
    list_.entries.push_back({path, kind, std::move(name.bytes), probe.size});
    return true;
  }

  bool Refuse(std::string why) {
    list_.entries.clear();
    list_.refusal = std::move(why);
    return false;
  }

  EntryList& list_;
  const FolderLister& listFolder_;
  std::size_t base_ = 0;
  // Record name of each item listed so far, and the item's path.
  std::unordered_map<std::string, std::string> itemNames_;
};

}  // namespace

FolderListing ListFolder(const std::string& folder) {
  FolderListing listing;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) {
    listing.error = errno;
    return listing;
  }
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      listing.error = errno;
      break;
    }
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") listing.names.emplace_back(name);
  }
  ::closedir(dir);
  return listing;
}

EntryList BuildEntryList(const std::vector<std::string>& items, const FolderLister& lister) {
  EntryList list;
  list.entries.reserve(1000);
  Lister builder(list, lister);
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (!builder.AddItem(*item)) break;
  }
  return list;
}

}  // namespace kolvex
