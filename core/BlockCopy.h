#pragma once

#include <cstdint>
#include <vector>

#include "core/File.h"

namespace kolvex {

inline constexpr std::int64_t BlockSize = 24576;
// Totals above this make the gauge count blocks, so its 32-bit maximum never overflows.
inline constexpr std::int64_t GaugeScaleLimit = 2147000000;

// The progress surface a copy drives: a gauge with a 32-bit range, and a way to
// ask, between blocks, whether the user wants the copy stopped.
class Gauge {
 public:
  virtual ~Gauge() = default;
  virtual void SetRange(std::int32_t maximum) = 0;  // the minimum is always 0
  virtual void SetProgress(std::int32_t value) = 0;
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
  void SetRange(std::int32_t) override {}
  void SetProgress(std::int32_t) override {}
  bool StopRequested() override { return false; }
};

// Sets the gauge's range for a copy of `total` bytes and returns what one full
// block adds to the progress counter: BlockSize, or 1 when the gauge counts blocks.
std::int32_t ScaleGauge(Gauge& gauge, std::int64_t total);

// The one buffer a command copies through, allocated once per command.
class CopyBuffer {
 public:
  CopyBuffer();
  char* Data() { return bytes_.data(); }
  std::size_t Size() const { return bytes_.size(); }
  // Cleared when the kernel cannot copy between the two files directly.
  bool kernelCopy = true;

 private:
  std::vector<char> bytes_;
};

// How many full blocks are moved between two looks at the gauge: the interface
// stays responsive (a look every megabyte or so) while the per-look cost of
// repainting and reading the key state stays out of the copy's time.
inline constexpr std::int64_t BlocksPerLook = 40;

// Copies `count` bytes from the source's position to the target's position in
// blocks of BlockSize. After full blocks the progress counter grows by `step`
// per block and the gauge is asked whether to stop. A copy of at most one block
// never stops; a stop leaves a whole number of blocks written, or the complete
// count when it came with the last full block; the last partial block does not
// move the gauge, which is back at 0 when the copy returns.
// Returns true when the user stopped the copy. A read or write that fails, or a
// source that ends before `count` bytes, throws FileError.
bool BlockCopy(File& source, File& target, std::int64_t count, std::int32_t step,
               std::int32_t& progress, CopyBuffer& buffer, Gauge& gauge);

}  // namespace kolvex
