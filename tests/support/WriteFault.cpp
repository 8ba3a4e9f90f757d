/*
 * Stands in for the system's write so that one armed file, recognised by the path its descriptor
 * links to, gets a short write, then one EIO, then normal service.
 */
#include "support/WriteFault.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace {

struct Fault {
  std::string path;
  // Bytes still let through; -1 once the cut is made, which ends the counting.
  std::int64_t left;
  bool failNext = false;
};
Fault* armed = nullptr;

bool IsArmedFile(int fd) {
  char link[PATH_MAX];
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = ::readlink(self.c_str(), link, sizeof link);
  return n > 0 && std::string(link, static_cast<std::size_t>(n)) == armed->path;
}

}  // namespace

WriteFault::WriteFault(std::string path, std::int64_t bytes) {
  armed = new Fault{std::move(path), bytes};
}

WriteFault::~WriteFault() {
  delete armed;
  armed = nullptr;
}

// Every write of the test program comes through here; the program's own
// calls resolve to this definition before the system library's.
extern "C" ssize_t write(int fd, const void* data, size_t n) {
  if (armed != nullptr && fd > 2 && IsArmedFile(fd)) {
    if (armed->failNext) {
      armed->failNext = false;
      errno = EIO;
      return -1;
    }
    // With 10 bytes allowed, writes of 8 and 5 send 8 and then 2, and the next one fails.
    if (armed->left >= 0 && static_cast<std::int64_t>(n) > armed->left) {
      n = static_cast<size_t>(armed->left);
      armed->left = -1;
      armed->failNext = true;
    } else if (armed->left >= 0) {
      armed->left -= static_cast<std::int64_t>(n);
    }
  }
  // Goes straight to the kernel, since calling write here would re-enter this function.
  return ::syscall(SYS_write, fd, data, n);
}
