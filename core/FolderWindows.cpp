#include <windows.h>

#include <utility>

#include "core/Folder.h"
#include "core/WindowsError.h"
#include "core/WindowsRelativeOpen.h"
#include "core/WindowsText.h"

namespace kolvex {

// What the "\\?\" form of a path allows, in UTF-16 units; a path in UTF-8 has
// at least as many bytes.
const std::size_t LongestPath = 32767;

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// What a folder held open for reaching names in it is opened with.
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;

// 0 when the open `handle` is a folder and no link or junction; else the
// reason to refuse it, and the handle is closed.
int RefusedUnlessPlainFolder(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  int error = 0;
  if (!::GetFileInformationByHandle(handle, &info)) {
    error = LastError();
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    error = ERROR_CANT_RESOLVE_FILENAME;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    error = ERROR_DIRECTORY;
  }
  if (error != 0) ::CloseHandle(handle);
  return error;
}

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/' || path.back() == ':');
}

// Closes a search handle on every way out.
class Search {
 public:
  explicit Search(HANDLE handle) : handle_(handle) {}
  ~Search() {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  HANDLE Handle() const { return handle_; }

 private:
  HANDLE handle_;
};

// The longest name of one file or folder, in UTF-16 units.
constexpr std::size_t kLongestName = 255;

// Whether a part of the path is longer than a name can be: such a path is too
// long for the system, whatever each version of it answers when asked.
bool HasOverlongName(std::wstring_view path) {
  std::size_t start = 0;
  for (std::size_t end = path.find(L'\\'); start < path.size(); end = path.find(L'\\', start)) {
    if (end == std::wstring_view::npos) end = path.size();
    if (end - start > kLongestName) return true;
    start = end + 1;
  }
  return false;
}

// A look at the path through a handle, which follows links as opening a file
// does; `error` tells why there is nothing to see.
PathLook LookThrough(const std::string& path, int& error) {
  const std::wstring systemPath = SystemPathOf(path);
  if (HasOverlongName(systemPath)) {
    error = ERROR_FILENAME_EXCED_RANGE;
    return {PathLook::TooLong};
  }
  HANDLE handle = ::CreateFileW(systemPath.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = LastError();
    return {error == ERROR_FILENAME_EXCED_RANGE ? PathLook::TooLong : PathLook::Nothing};
  }
  PathLook look{PathLook::Other};
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    // A device or a pipe.
  } else if (!::GetFileInformationByHandle(handle, &info)) {
    error = LastError();
    look.kind = PathLook::Nothing;
  } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    look.kind = PathLook::Folder;
    look.id = {info.dwVolumeSerialNumber,
               (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
  } else {
    look.kind = PathLook::File;
    look.size =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
  }
  ::CloseHandle(handle);
  return look;
}

}  // namespace

std::string FullPath(const std::string& path) {
  const std::wstring full = FullPathOf(Utf16Of(path));
  if (full.empty()) return path;
  std::string normal = Utf8Of(full);
  // A drive's root keeps its "\".
  while (normal.size() > 3 && normal.back() == '\\' && normal[normal.size() - 2] != ':') {
    normal.pop_back();
  }
  return normal;
}

PathLook LookAt(const std::string& path) {
  int error = 0;
  return LookThrough(path, error);
}

std::string Folder::PathOf(const std::string& name) const {
  return EndsInSeparator(path_) ? path_ + name : path_ + "\\" + name;
}

Folder Folder::Open(const std::string& path, FolderUse use) {
  Folder folder;
  if (use == FolderUse::ReachNoFollow) {
    // The folder itself, not what it would lead to were it a link.
    HANDLE handle =
        ::CreateFileW(SystemPathOf(path).c_str(), kFolderAccess, kShareAll, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    folder.error_ = handle == INVALID_HANDLE_VALUE ? LastError() : RefusedUnlessPlainFolder(handle);
    if (folder.error_ == 0) folder.handle_ = handle;
  } else if (LookThrough(path, folder.error_).kind != PathLook::Folder && folder.error_ == 0) {
    folder.error_ = ERROR_DIRECTORY;
  }
  if (folder.error_ == 0) folder.path_ = path;
  return folder;
}

Folder Folder::OpenIn(const std::string& name, FolderUse use) const {
  if (use != FolderUse::ReachNoFollow || handle_ == nullptr) return Open(PathOf(name), use);
  Folder folder;
  HANDLE handle = OpenRelative(handle_, name, kFolderAccess, kShareAll, FILE_OPEN,
                               FILE_DIRECTORY_FILE, folder.error_);
  if (handle != nullptr) folder.error_ = RefusedUnlessPlainFolder(handle);
  if (folder.error_ == 0) {
    folder.handle_ = handle;
    folder.path_ = PathOf(name);
  }
  return folder;
}

Folder::Folder(Folder&& other) noexcept
    : error_(other.error_),
      path_(std::exchange(other.path_, std::string())),
      handle_(std::exchange(other.handle_, nullptr)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
  if (this != &other) {
    if (handle_ != nullptr) ::CloseHandle(handle_);
    path_ = std::exchange(other.path_, std::string());
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = other.error_;
  }
  return *this;
}

Folder::~Folder() {
  if (handle_ != nullptr) ::CloseHandle(handle_);
}

bool Folder::IsOpen() const {
  return !path_.empty();
}

PathLook Folder::Look(const std::string& name) const {
  return LookAt(PathOf(name));
}

int Folder::MakeFolder(const std::string& name) const {
  if (handle_ == nullptr) {
    return ::CreateDirectoryW(SystemPathOf(PathOf(name)).c_str(), nullptr) ? 0 : LastError();
  }
  int error = 0;
  HANDLE made = OpenRelative(handle_, name, FILE_LIST_DIRECTORY, kShareAll, FILE_CREATE,
                             FILE_DIRECTORY_FILE, error);
  if (made != nullptr) ::CloseHandle(made);
  return error;
}

FolderListing Folder::List() const {
  FolderListing listing;
  std::wstring pattern = SystemPathOf(path_);
  if (pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  Search search(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH));
  if (search.Handle() == INVALID_HANDLE_VALUE) {
    // A drive's root has no "." and "..": empty, it has nothing to find.
    if (::GetLastError() != ERROR_FILE_NOT_FOUND) listing.error = LastError();
    return listing;
  }
  do {
    const std::wstring_view name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const DWORD attributes = found.dwFileAttributes;
    ListedKind kind = ListedKind::File;
    std::int64_t size = -1;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      kind = ListedKind::Link;
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      kind = ListedKind::Folder;
    } else {
      size = static_cast<std::int64_t>((std::uint64_t{found.nFileSizeHigh} << 32) |
                                       found.nFileSizeLow);
    }
    listing.names.push_back({Utf8Of(name), kind, size});
  } while (::FindNextFileW(search.Handle(), &found));
  if (::GetLastError() != ERROR_NO_MORE_FILES) listing.error = LastError();
  return listing;
}

// Windows has no flush of a folder's names or of a whole volume for a user's
// program: each file written is flushed by itself, which also writes its entry
// in the folder.
FolderOnDevice::FolderOnDevice(const std::string&) {}

FolderOnDevice::~FolderOnDevice() = default;

void FolderOnDevice::FlushNames() const {}

void FolderOnDevice::FlushAll() const {}

}  // namespace kolvex
