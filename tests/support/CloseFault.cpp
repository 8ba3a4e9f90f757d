#include "support/CloseFault.h"

#include <atomic>
#include <cerrno>
#include <utility>

#include "support/FlushWatch.h"

namespace {

// Set before the command runs and read by whichever thread closes.
std::string failPath;
int failError = 0;
std::atomic<bool> armed{false};

}  // namespace

CloseFault::CloseFault(std::string path, int error) {
  failPath = std::move(path);
  failError = error;
  armed = true;
}

CloseFault::~CloseFault() {
  armed = false;
}

extern "C" {

int __real_close(int fd);

int __wrap_close(int fd) {
  if (!armed || PathOfDescriptor(fd) != failPath) return __real_close(fd);
  __real_close(fd);
  errno = failError;
  return -1;
}

}  // extern "C"
