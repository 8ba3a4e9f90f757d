/*
 * Wraps copy_file_range and pread around one file-wide fault record, which KernelCopyFault fills
 * and its destructor resets. Copies first use up a byte allowance and are then refused, while
 * reads fail for a single chosen descriptor.
 */
#include "support/KernelCopyFault.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

struct Fault {
  bool active = false;
  int error = 0;
  std::int64_t passBytes = 0;
  // No open descriptor is -1, so reads pass until MakeUnreadable names one.
  int unreadableFd = -1;
  int refusals = 0;
};

Fault fault;
std::int64_t preads = 0;

}  // namespace

extern "C" {

ssize_t __real_copy_file_range(int, off64_t*, int, off64_t*, size_t, unsigned);
ssize_t __real_pread(int, void*, size_t, off_t);

ssize_t __wrap_copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t n,
                               unsigned flags) {
  if (!fault.active) return __real_copy_file_range(in, inOffset, out, outOffset, n, flags);
  if (fault.passBytes > 0) {
    // With 100 bytes left, a request for 4096 asks the kernel for 100; if it moves 60, the next
    // call may still move 40.
    n = static_cast<size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(n), fault.passBytes));
    ssize_t moved = __real_copy_file_range(in, inOffset, out, outOffset, n, flags);
    if (moved > 0) fault.passBytes -= moved;
    return moved;
  }
  ++fault.refusals;
  errno = fault.error;
  return -1;
}

ssize_t __wrap_pread(int fd, void* data, size_t n, off_t offset) {
  // Counted before the fault is looked at, so failed reads count too; no fault's end resets it.
  ++preads;
  if (fault.active && fd == fault.unreadableFd) {
    errno = EIO;
    return -1;
  }
  return __real_pread(fd, data, n, offset);
}

}  // extern "C"

KernelCopyFault::KernelCopyFault(int error, std::int64_t passBytes) {
  fault = Fault{true, error, passBytes, -1, 0};
}

KernelCopyFault::~KernelCopyFault() {
  fault = Fault{};
}

void KernelCopyFault::MakeUnreadable(int fd) {
  fault.unreadableFd = fd;
}

int KernelCopyFault::Refusals() const {
  return fault.refusals;
}

std::int64_t PreadCalls() {
  return preads;
}
