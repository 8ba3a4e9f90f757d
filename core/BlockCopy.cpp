#include "core/BlockCopy.h"

#include <algorithm>

#include "core/KernelCopy.h"

namespace kolvex {

namespace {

void MoveThroughBuffer(File& source, File* target, std::int64_t count, CopyBuffer& buffer) {
  while (count > 0) {
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, buffer.Size()));
    source.ReadExact(buffer.Data(), n);
    if (target != nullptr) target->WriteAll(buffer.Data(), n);
    count -= static_cast<std::int64_t>(n);
  }
}

// Half the buffer is read and written while the digests' thread hashes the
// other half; `upper` is the half that was handed on last.
void MoveHashed(File& source, File* target, std::int64_t count, CopyBuffer& buffer, bool& upper) {
  const std::size_t half = buffer.Size() / 2;
  while (count > 0) {
    upper = !upper;
    char* at = buffer.Data() + (upper ? half : 0);
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, half));
    source.ReadExact(at, n);
    if (target != nullptr) target->WriteAll(at, n);
    buffer.digests->Hand(at, n);
    count -= static_cast<std::int64_t>(n);
  }
}

// `kernelMoved` counts what the kernel has copied so far in this copy.
void MoveBytes(File& source, File* target, std::int64_t count, CopyBuffer& buffer,
               std::int64_t& kernelMoved, bool& upper) {
  if (buffer.digests != nullptr) return MoveHashed(source, target, count, buffer, upper);
  if (target != nullptr) count = KernelCopy(source, *target, count, buffer, kernelMoved);
  MoveThroughBuffer(source, target, count, buffer);
}

bool MoveAll(File& source, File* target, std::int64_t count, std::int64_t& done, CopyBuffer& buffer,
             Gauge& gauge) {
  bool stopped = false;
  std::int64_t kernelMoved = 0;
  bool upper = false;
  while (count > BlockSize && !stopped) {
    // Full blocks still ahead: every block but the last, which always moves.
    std::int64_t blocks = std::min((count - 1) / BlockSize, BlocksPerLook);
    MoveBytes(source, target, blocks * BlockSize, buffer, kernelMoved, upper);
    count -= blocks * BlockSize;
    gauge.BytesMoved(blocks * BlockSize);
    done += blocks * BlockSize;
    gauge.SetDone(done);
    stopped = gauge.StopRequested();
  }
  if (count <= BlockSize) {
    MoveBytes(source, target, count, buffer, kernelMoved, upper);
    gauge.BytesMoved(std::max<std::int64_t>(count, 0));
  }
  gauge.SetDone(0);
  return stopped;
}

bool Move(File& source, File* target, std::int64_t count, std::int64_t& done, CopyBuffer& buffer,
          Gauge& gauge) {
  if (buffer.digests == nullptr) return MoveAll(source, target, count, done, buffer, gauge);
  // The buffer is the caller's again only once nothing of it is being hashed,
  // also after a failure.
  try {
    const bool stopped = MoveAll(source, target, count, done, buffer, gauge);
    buffer.digests->Wait();
    return stopped;
  } catch (...) {
    buffer.digests->Wait();
    throw;
  }
}

}  // namespace

CopyBuffer::CopyBuffer() : bytes_(static_cast<std::size_t>(BlocksPerLook * BlockSize)) {}

bool BlockCopy(File& source, File& target, std::int64_t count, std::int64_t& done,
               CopyBuffer& buffer, Gauge& gauge) {
  return Move(source, &target, count, done, buffer, gauge);
}

bool BlockRead(File& source, std::int64_t count, std::int64_t& done, CopyBuffer& buffer,
               Gauge& gauge) {
  return Move(source, nullptr, count, done, buffer, gauge);
}

}  // namespace kolvex
