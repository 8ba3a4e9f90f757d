#include "core/BlockCopy.h"

#include <algorithm>

#include "core/KernelCopy.h"

namespace kolvex {

namespace {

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
  count = KernelCopy(source, target, count, buffer, kernelMoved);
  MoveThroughBuffer(source, target, count, buffer);
}

}  // namespace

CopyBuffer::CopyBuffer() : bytes_(static_cast<std::size_t>(BlocksPerLook * BlockSize)) {}

bool BlockCopy(File& source, File& target, std::int64_t count, std::int64_t& done,
               CopyBuffer& buffer, Gauge& gauge) {
  bool stopped = false;
  std::int64_t kernelMoved = 0;
  while (count > BlockSize && !stopped) {
    // Full blocks still ahead: every block but the last, which always moves.
    std::int64_t blocks = std::min((count - 1) / BlockSize, BlocksPerLook);
    MoveBytes(source, target, blocks * BlockSize, buffer, kernelMoved);
    count -= blocks * BlockSize;
    gauge.BytesMoved(blocks * BlockSize);
    done += blocks * BlockSize;
    gauge.SetDone(done);
    stopped = gauge.StopRequested();
  }
  if (count <= BlockSize) {
    MoveBytes(source, target, count, buffer, kernelMoved);
    gauge.BytesMoved(std::max<std::int64_t>(count, 0));
  }
  gauge.SetDone(0);
  return stopped;
}

}  // namespace kolvex
