#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/KernelCopy.h"

namespace kolvex {

namespace {

// Answers with which the kernel declines to copy between two files directly:
// the call is missing or a sandbox's filter forbids it (EPERM), the pair of
// files cannot take it (other file systems, special files), or a network file
// system turns it down (EACCES, ENOENT, ETXTBSY). The buffer copy then does the
// work, but only while the kernel has moved nothing of this copy: after that
// the same answers tell of a real fault.
bool KernelCopyDeclined(int error) {
  switch (error) {
    case ENOSYS:
    case EXDEV:
    case EINVAL:
    case EOPNOTSUPP:
    case EBADF:
    case EPERM:
    case EACCES:
    case ETXTBSY:
    case ENOENT:
      return true;
    default:
      return false;
  }
}

// Answers that only writing can give.
bool WriteError(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EROFS;
}

// A failed direct copy does not say which of the two files failed. Reading the
// source where the copy stopped tells whether it was the source; when it reads
// well, the fault may lie with either file and both are named.
[[noreturn]] void KernelCopyFailed(File& source, File& target, std::int64_t count,
                                   CopyBuffer& buffer, int error) {
  if (WriteError(error)) target.Fail(WriteFailedText, error);
  const auto fd = static_cast<int>(source.Handle());
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  if (at >= 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, BlockSize));
    ssize_t got = 0;
    do {
      got = ::pread(fd, buffer.Data(), n, at);
    } while (got < 0 && errno == EINTR);
    if (got < 0) source.Fail(ReadFailedText, errno);
  }
  throw FileError(FileFault{.shape = FileFault::CopyFailed,
                            .path = source.Path(),
                            .otherPath = target.Path(),
                            .error = error});
}

}  // namespace

std::int64_t KernelCopy(File& source, File& target, std::int64_t count, CopyBuffer& buffer,
                        std::int64_t& kernelMoved) {
  while (count > 0 && buffer.kernelCopy) {
    ssize_t moved = ::copy_file_range(static_cast<int>(source.Handle()), nullptr,
                                      static_cast<int>(target.Handle()), nullptr,
                                      static_cast<std::size_t>(count), 0);
    if (moved > 0) {
      count -= moved;
      kernelMoved += moved;
      target.Wrote(moved);
    } else if (moved == 0) {
      source.FailShort();
    } else if (errno == EINTR) {
      continue;
    } else if (kernelMoved == 0 && KernelCopyDeclined(errno)) {
      buffer.kernelCopy = false;
    } else {
      KernelCopyFailed(source, target, count, buffer, errno);
    }
  }
  return count;
}

}  // namespace kolvex
