#include "core/BlockCopy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kolvex {

namespace {

// The kernel refuses a direct copy for some pairs of files (other file systems
// on older kernels, special file systems); then the bytes go through the buffer.
bool KernelCopyUnsupported(int error) {
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF;
}

[[noreturn]] void SourceEnded(const File& source) {
  throw FileError("Файл \"" + source.Path() +
                  "\" короче, чем ожидалось: он изменился во время работы");
}

void MoveThroughBuffer(File& source, File& target, std::int64_t count, CopyBuffer& buffer) {
  while (count > 0) {
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, buffer.Size()));
    source.ReadExact(buffer.Data(), n);
    target.WriteAll(buffer.Data(), n);
    count -= static_cast<std::int64_t>(n);
  }
}

void MoveBytes(File& source, File& target, std::int64_t count, CopyBuffer& buffer) {
  while (count > 0 && buffer.kernelCopy) {
    ssize_t moved = ::copy_file_range(source.Descriptor(), nullptr, target.Descriptor(), nullptr,
                                      static_cast<std::size_t>(count), 0);
    if (moved > 0) {
      count -= moved;
    } else if (moved == 0) {
      SourceEnded(source);
    } else if (errno == EINTR) {
      continue;
    } else if (KernelCopyUnsupported(errno)) {
      buffer.kernelCopy = false;
    } else {
      // The error belongs to one of the two files; a read error is rare, so a
      // failed copy is reported against the file being written.
      target.Fail("Ошибка записи в файл", errno);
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
  while (count > BlockSize && !stopped) {
    // Full blocks still ahead: every block but the last, which always moves.
    std::int64_t blocks = std::min((count - 1) / BlockSize, BlocksPerLook);
    MoveBytes(source, target, blocks * BlockSize, buffer);
    count -= blocks * BlockSize;
    gauge.BytesMoved(blocks * BlockSize);
    progress += static_cast<std::int32_t>(blocks) * step;
    gauge.SetProgress(progress);
    stopped = gauge.StopRequested();
  }
  if (count <= BlockSize) {
    MoveBytes(source, target, count, buffer);
    gauge.BytesMoved(std::max<std::int64_t>(count, 0));
  }
  gauge.SetProgress(0);
  return stopped;
}

}  // namespace kolvex
