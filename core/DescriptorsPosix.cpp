#include <dirent.h>
#include <sys/resource.h>

#include <limits>

#include "core/Descriptors.h"

namespace kolvex {

std::int64_t DescriptorsLeft() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur > static_cast<rlim_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::numeric_limits<std::int64_t>::max();
  }
  // The kernel lists the open descriptors; the listing's own is one of them.
  std::int64_t open = 0;
  if (DIR* listing = ::opendir("/proc/self/fd")) {
    while (const dirent* entry = ::readdir(listing)) {
      if (entry->d_name[0] != '.') ++open;
    }
    ::closedir(listing);
    open -= 1;
  } else {
    // Without /proc, at least the standard three.
    open = 3;
  }
  return static_cast<std::int64_t>(limit.rlim_cur) - open;
}

}  // namespace kolvex
