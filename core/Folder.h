#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/File.h"

namespace kolvex {

// The longest path, in bytes, that the system takes as a whole.
extern const std::size_t LongestPath;

// A path made absolute, without "." and ".." parts and without doubled or
// trailing separators, by the system's own rules: on POSIX ".." through a link
// means what the system means by it; on Windows the system reads ".." by the
// text. A root keeps its separator ("/", "C:\").
std::string FullPath(const std::string& path);

// What one look at a path finds, links followed as the existence tests follow
// them.
struct PathLook {
  enum Kind { Nothing, File, Folder, Other, TooLong } kind = Nothing;
  FileIdentity id{};      // a folder's, to know it again when a link leads back to it
  std::int64_t size = 0;  // a file's
};
PathLook LookAt(const std::string& path);

// What a folder listing says of a name's kind without looking at the file; a
// link, or a listing that does not tell, needs a look.
enum class ListedKind : std::uint8_t { Unknown, File, Folder, Link, Other };

struct ListedName {
  std::string name;
  ListedKind kind = ListedKind::Unknown;
  // A file's size where the listing tells it (Windows does), else -1.
  std::int64_t size = -1;
  bool operator<(const ListedName& other) const { return name < other.name; }
};

// The names in a folder, in the order the folder gives them, without "." and
// "..", or the system's reason why the folder could not be listed.
struct FolderListing {
  std::vector<ListedName> names;
  int error = 0;
};

// What a folder is held open for.
enum class FolderUse {
  List,           // its names are listed
  Reach,          // names in it are opened; links on the way are followed
  ReachNoFollow,  // the same, but the folder itself must not be a link
};

// How many levels of folders a walk down a tree holds open at once, so that a
// deep tree cannot use up the descriptors; deeper folders are not kept.
inline constexpr std::size_t HeldFolderLevels = 32;

// A folder held open, through which the names in it are reached: on POSIX its
// descriptor, so that a name costs one lookup from the folder, not one per part
// of the whole path; on Windows, whose file calls take whole paths, the
// folder's path, and for ReachNoFollow its handle too.
class Folder {
 public:
  // Opens the folder `path`; when it cannot, IsOpen() is false and Error()
  // tells why.
  static Folder Open(const std::string& path, FolderUse use);
  // Opens the folder `name` in this one.
  Folder OpenIn(const std::string& name, FolderUse use) const;

  Folder() = default;
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder();

  bool IsOpen() const;
  int Error() const { return error_; }

  // A look at `name` in this folder, as LookAt looks.
  PathLook Look(const std::string& name) const;
  // Makes the folder `name` here; 0, or the system's error code.
  int MakeFolder(const std::string& name) const;
  // Lists a folder opened for listing, once.
  FolderListing List() const;

 private:
  friend class File;
  int error_ = 0;
#ifdef _WIN32
  // The path of `name` in this folder.
  std::string PathOf(const std::string& name) const;
  std::string path_;  // empty when not open
  // A folder reached without links is held open as well, and what is made in
  // it is made relative to it, as on POSIX; null for the other uses.
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// A folder a command writes into, held from before its first write so that a
// flush then reports every failure to write back since: the names made in the
// folder (the files of a split, a join, a pack), or for a restore everything
// its file system was given, where the many small files are flushed together
// instead of one by one. A failure names the folder.
class FolderOnDevice {
 public:
  explicit FolderOnDevice(const std::string& path);
  FolderOnDevice(const FolderOnDevice&) = delete;
  FolderOnDevice& operator=(const FolderOnDevice&) = delete;
  ~FolderOnDevice();

  // The folder's own entries: the names made in it.
  void FlushNames() const;
  // Everything written to the folder's file system since this was made.
  void FlushAll() const;
  // Whether the files written here must each be flushed by itself, the file
  // system offering no flush of everything at once (FUSE, Windows).
  bool FlushesFilesOneByOne() const { return oneByOne_; }

 private:
  bool oneByOne_ = true;
#ifndef _WIN32
  std::string path_;
  int fd_ = -1;
#endif
};

}  // namespace kolvex
