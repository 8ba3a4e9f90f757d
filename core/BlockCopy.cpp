#include "core/BlockCopy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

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
  const off_t at = ::lseek(source.Descriptor(), 0, SEEK_CUR);
  if (at >= 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, BlockSize));
    ssize_t got = 0;
    do {
      got = ::pread(source.Descriptor(), buffer.Data(), n, at);
    } while (got < 0 && errno == EINTR);
    if (got < 0) source.Fail(ReadFailedText, errno);
  }
  throw FileError("Ошибка копирования из файла \"" + source.Path() + "\" в файл \"" +
                  target.Path() + "\": " + std::strerror(error));
}

void MoveThroughBuffer(File& source, File& target, std::int64_t count, CopyBuffer& buffer) {
  while (count > 0) {
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, buffer.Size()));
    source.ReadExact(buffer.Data(), n);
    target.WriteAll(buffer.Data(), n);
    count -= static_cast<std::int64_t>(n);
  }
}

// `kernelMoved` counts what the kernel has copied so far in this copy.
void MoveBytes(File& source, File& target, std::int64_t count, CopyBuffer& buffer,
               std::int64_t& kernelMoved) {
  while (count > 0 && buffer.kernelCopy) {
    ssize_t moved = ::copy_file_range(source.Descriptor(), nullptr, target.Descriptor(), nullptr,
                                      static_cast<std::size_t>(count), 0);
    if (moved > 0) {
      count -= moved;
      kernelMoved += moved;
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
  MoveThroughBuffer(source, target, count, buffer);
}

}  // namespace

std::int32_t ScaleGauge(Gauge& gauge, std::int64_t total) {
  if (total > GaugeScaleLimit) {
    gauge.SetRange(static_cast<std::int32_t>(total / BlockSize));
    return 1;
  }
  gauge.SetRange(static_cast<std::int32_t>(total));
  return static_cast<std::int32_t>(BlockSize);
}

CopyBuffer::CopyBuffer() : bytes_(static_cast<std::size_t>(BlocksPerLook * BlockSize)) {}

bool BlockCopy(File& source, File& target, std::int64_t count, std::int32_t step,
               std::int32_t& progress, CopyBuffer& buffer, Gauge& gauge) {
  bool stopped = false;
  std::int64_t kernelMoved = 0;
  while (count > BlockSize && !stopped) {
    // Full blocks still ahead: every block but the last, which always moves.
    std::int64_t blocks = std::min((count - 1) / BlockSize, BlocksPerLook);
    MoveBytes(source, target, blocks * BlockSize, buffer, kernelMoved);
    count -= blocks * BlockSize;
    gauge.BytesMoved(blocks * BlockSize);
    progress += static_cast<std::int32_t>(blocks) * step;
    gauge.SetProgress(progress);
    stopped = gauge.StopRequested();
  }
  if (count <= BlockSize) {
    MoveBytes(source, target, count, buffer, kernelMoved);
    gauge.BytesMoved(std::max<std::int64_t>(count, 0));
  }
  gauge.SetProgress(0);
  return stopped;
}

}  // namespace kolvex
