#include "support/CaseFolding.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <vector>

namespace {

// Made on first use and never freed: a preloaded library arms it before
// anything else of it is set up, and the program may make files while it ends.
std::vector<std::string>& Armed() {
  static auto* armed = new std::vector<std::string>;
  return *armed;
}

std::string FolderOf(int fd) {
  char path[PATH_MAX];
  if (fd == AT_FDCWD) return ::getcwd(path, sizeof path) != nullptr ? path : "";
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(self.c_str(), path, sizeof path);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

bool Below(const std::string& path) {
  for (const std::string& folder : Armed()) {
    if (path.compare(0, folder.size(), folder) == 0 &&
        (path.size() == folder.size() || path[folder.size()] == '/')) {
      return true;
    }
  }
  return false;
}

// Whether `path`, made from the folder open as `fd`, would meet a name its
// folder holds in another case, below an armed folder.
bool Folds(int fd, const char* path) {
  if (Armed().empty()) return false;
  std::string full = path[0] == '/' ? std::string(path) : FolderOf(fd) + "/" + path;
  while (full.size() > 1 && full.back() == '/') full.pop_back();
  const std::size_t slash = full.rfind('/');
  const std::string parent = slash == 0 ? "/" : full.substr(0, slash);
  const std::string name = full.substr(slash + 1);
  if (!Below(parent)) return false;
  DIR* folder = ::opendir(parent.c_str());
  if (folder == nullptr) return false;
  bool folds = false;
  while (const dirent* entry = ::readdir(folder)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0 && name != entry->d_name) folds = true;
  }
  ::closedir(folder);
  return folds;
}

}  // namespace

CaseFolding::CaseFolding(const std::string& folder) {
  char resolved[PATH_MAX];
  Armed().push_back(::realpath(folder.c_str(), resolved) != nullptr ? resolved : folder);
}

CaseFolding::~CaseFolding() {
  Armed().pop_back();
}

// The program's own calls resolve to these definitions before the system
// library's; a preloaded library's come before both.
extern "C" {

int openat(int fd, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const bool takesMode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  const mode_t mode = takesMode ? va_arg(args, mode_t) : 0;
  va_end(args);
  if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL) && Folds(fd, path)) {
    errno = EEXIST;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_openat, fd, path, flags, mode));
}

int mkdirat(int fd, const char* path, mode_t mode) {
  if (Folds(fd, path)) {
    errno = EEXIST;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_mkdirat, fd, path, mode));
}

}  // extern "C"
