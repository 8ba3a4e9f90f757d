#include "core/BlockCopy.h"

#include <algorithm>
#include <cstring>

#include "core/KernelCopy.h"

namespace kolvex {

namespace {

// The system copies between its file cache and memory at full speed only where
// the address shares its place within a cache line with the file's position.
// Measured on Linux: a part's 14-byte head, which puts every byte of the file
// that many places on in the part, made each copy into the part 1.7 times as
// slow, the kernel's own copy between two files as well. So a piece is read at
// the place the source's position wants and, where the target's position wants
// another, moved there in memory, which costs far less, before it is written.
struct Places {
  std::size_t source;
  std::size_t target;
};

std::size_t PlaceOf(const File& file) {
  return static_cast<std::size_t>(file.Position()) % CopyBuffer::Line;
}

// Learnt once per copy, where the buffer is first needed: every piece but the
// last is whole cache lines, so the places hold from one piece to the next.
class PlacesOnce {
 public:
  PlacesOnce(const File& source, const File* target) : source_(source), target_(target) {}
  Places Get() {
    if (!known_) {
      places_.source = PlaceOf(source_);
      places_.target = target_ != nullptr ? PlaceOf(*target_) : places_.source;
      known_ = true;
    }
    return places_;
  }

 private:
  const File& source_;
  const File* target_;
  Places places_{0, 0};
  bool known_ = false;
};

// Reads n bytes into the room at `room` and gives where they are then, placed
// for the target.
char* ReadPlaced(File& source, char* room, std::size_t n, Places places) {
  char* read = room + places.source;
  source.ReadExact(read, n);
  if (places.target == places.source) return read;
  char* placed = room + places.target;
  std::memmove(placed, read, n);
  return placed;
}

void MoveThroughBuffer(File& source, File* target, std::int64_t count, CopyBuffer& buffer,
                       Places places) {
  while (count > 0) {
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, buffer.Size()));
    const char* piece = ReadPlaced(source, buffer.Half(false), n, places);
    if (target != nullptr) target->WriteAll(piece, n);
    count -= static_cast<std::int64_t>(n);
  }
}

// Half the buffer is read and written while the digests' threads hash the
// other half; `upper` is the half that was handed on last.
void MoveHashed(File& source, File* target, std::int64_t count, CopyBuffer& buffer, bool& upper,
                Places places) {
  const std::size_t half = buffer.Size() / 2;
  while (count > 0) {
    upper = !upper;
    auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, half));
    const char* piece = ReadPlaced(source, buffer.Half(upper), n, places);
    if (target != nullptr) target->WriteAll(piece, n);
    buffer.digests->Hand(piece, n);
    count -= static_cast<std::int64_t>(n);
  }
}

// `kernelMoved` counts what the kernel has copied so far in this copy. The
// kernel's copy, where it takes the pair, copies once where the buffer copies
// twice, which costs less even off the cache line's places.
void MoveBytes(File& source, File* target, std::int64_t count, CopyBuffer& buffer,
               std::int64_t& kernelMoved, bool& upper, PlacesOnce& places) {
  if (buffer.digests != nullptr) {
    return MoveHashed(source, target, count, buffer, upper, places.Get());
  }
  if (target != nullptr) count = KernelCopy(source, *target, count, buffer, kernelMoved);
  if (count > 0) MoveThroughBuffer(source, target, count, buffer, places.Get());
}

bool MoveAll(File& source, File* target, std::int64_t count, std::int64_t& done, CopyBuffer& buffer,
             Gauge& gauge) {
  bool stopped = false;
  std::int64_t kernelMoved = 0;
  bool upper = false;
  PlacesOnce places(source, target);
  while (count > BlockSize && !stopped) {
    // Full blocks still ahead: every block but the last, which always moves.
    std::int64_t blocks = std::min((count - 1) / BlockSize, BlocksPerLook);
    MoveBytes(source, target, blocks * BlockSize, buffer, kernelMoved, upper, places);
    count -= blocks * BlockSize;
    gauge.BytesMoved(blocks * BlockSize);
    done += blocks * BlockSize;
    gauge.SetDone(done);
    stopped = gauge.StopRequested();
  }
  if (count <= BlockSize) {
    MoveBytes(source, target, count, buffer, kernelMoved, upper, places);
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

// Room for the halves' shifts, and for the start's move to a cache line's border.
CopyBuffer::CopyBuffer()
    : bytes_(static_cast<std::size_t>(BlocksPerLook * BlockSize) + 3 * Line),
      size_(static_cast<std::size_t>(BlocksPerLook * BlockSize)),
      data_(bytes_.data() +
            (Line - reinterpret_cast<std::uintptr_t>(bytes_.data()) % Line) % Line) {}

bool BlockCopy(File& source, File& target, std::int64_t count, std::int64_t& done,
               CopyBuffer& buffer, Gauge& gauge) {
  return Move(source, &target, count, done, buffer, gauge);
}

bool BlockRead(File& source, std::int64_t count, std::int64_t& done, CopyBuffer& buffer,
               Gauge& gauge) {
  return Move(source, nullptr, count, done, buffer, gauge);
}

}  // namespace kolvex
