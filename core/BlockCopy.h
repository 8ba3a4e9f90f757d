#pragma once

#include <cstdint>
#include <vector>

#include "core/DigestThread.h"
#include "core/File.h"

namespace kolvex {

inline constexpr std::int64_t BlockSize = 24576;

// The progress surface a copy drives, in bytes: each front end shows them in
// its own way (the window on a gauge with a 32-bit range). And a way to ask,
// between blocks, whether the user wants the copy stopped.
class Gauge {
 public:
  virtual ~Gauge() = default;
  // A stretch of `total` bytes begins: a part, a file, or a whole source.
  virtual void SetTotal(std::int64_t total) = 0;
  // How much of the stretch is done, counted in full blocks only; 0 again when
  // a copy ends.
  virtual void SetDone(std::int64_t done) = 0;
  // Called between full blocks: lets the interface breathe, then reports whether
  // the user asked for a stop (Ctrl held).
  virtual bool StopRequested() = 0;
  // Reports bytes just written to the target, for a front end that shows speed
  // and time left across many copies; the window's gauge does not need it.
  virtual void BytesMoved(std::int64_t) {}
};

// A gauge nobody watches and nobody stops.
class SilentGauge : public Gauge {
 public:
  void SetTotal(std::int64_t) override {}
  void SetDone(std::int64_t) override {}
  bool StopRequested() override { return false; }
};

// The one buffer a command copies through, allocated once per command.
class CopyBuffer {
 public:
  // How far a piece may be placed past where its room begins, so that its
  // address keeps to a file position's place within a cache line.
  static constexpr std::size_t Line = 64;

  CopyBuffer();
  // Size() bytes, from a cache line's start.
  char* Data() { return data_; }
  std::size_t Size() const { return size_; }
  // Where a piece of up to Size() / 2 bytes, or of up to Size() from the lower
  // half, may be placed up to Line bytes on; the halves' rooms never overlap.
  char* Half(bool upper) { return data_ + (upper ? size_ / 2 + Line : 0); }
  // Cleared when the kernel cannot copy between the two files directly.
  bool kernelCopy = true;
  // Where a command makes or checks checksums: the thread the bytes are hashed
  // on as they pass. The copy then goes through the buffer, never the kernel's
  // copy, one half read and written while the other is hashed.
  DigestThread* digests = nullptr;

 private:
  std::vector<char> bytes_;
  std::size_t size_;
  char* data_;
};

// How many full blocks are moved between two looks at the gauge: the interface
// stays responsive (a look every megabyte or so) while the per-look cost of
// repainting and reading the key state stays out of the copy's time.
inline constexpr std::int64_t BlocksPerLook = 40;

// Copies `count` bytes from the source's position to the target's position in
// blocks of BlockSize. After full blocks `done` grows by their bytes and the
// gauge is asked whether to stop. A copy of at most one block never stops; a
// stop leaves a whole number of blocks written, or the complete count when it
// came with the last full block; the last partial block does not move the
// gauge, which is back at 0 when the copy returns.
// Returns true when the user stopped the copy. A read or write that fails, or a
// source that ends before `count` bytes, throws FileError. With the buffer's
// digests, every byte moved has been hashed when it returns.
bool BlockCopy(File& source, File& target, std::int64_t count, std::int64_t& done,
               CopyBuffer& buffer, Gauge& gauge);
// The same without a target: the bytes are only read, and hashed by the
// buffer's digests.
bool BlockRead(File& source, std::int64_t count, std::int64_t& done, CopyBuffer& buffer,
               Gauge& gauge);

}  // namespace kolvex
