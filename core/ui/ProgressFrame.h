#pragma once

#include <functional>

#include "core/BlockCopy.h"

class QLabel;
class QProgressBar;
class UserSeam;

// Where a long operation shows itself: the gauge, the Ctrl hint, the done label,
// and whether the window was asked to close meanwhile (which stops the copy as
// Ctrl does).
struct ProgressSurface {
  QProgressBar* gauge = nullptr;
  QLabel* hint = nullptr;
  QLabel* done = nullptr;
  std::function<bool()> closeAsked = [] { return false; };
};

// Totals above this make the gauge count blocks, so its 32-bit maximum never overflows.
inline constexpr std::int64_t GaugeScaleLimit = 2147000000;

// Sets the gauge's range for a copy of `total` bytes and returns what one full
// block adds to its value: BlockSize, or 1 when the gauge counts blocks.
std::int32_t ScaleGauge(QProgressBar& gauge, std::int64_t total);

// The frame of a long operation: a busy cursor and the Ctrl hint while it
// copies, the gauge as the engine's progress surface, and "Всё! Готово" at the
// end unless the user stopped it. Whatever ends the operation, an error
// included, the cursor comes back and the hint goes.
class ProgressFrame : public kolvex::Gauge {
 public:
  ProgressFrame(const ProgressSurface& surface, UserSeam& seam);
  ~ProgressFrame() override;
  ProgressFrame(const ProgressFrame&) = delete;
  ProgressFrame& operator=(const ProgressFrame&) = delete;

  // Ends the frame: default cursor, hint hidden, the done label shown unless stopped.
  void End(bool stopped);

  // The engine's bytes, shown on the gauge as ScaleGauge chose for the stretch.
  void SetTotal(std::int64_t total) override;
  void SetDone(std::int64_t done) override;
  // Lets the interface process what is pending, then reads Ctrl (or a close asked for).
  bool StopRequested() override;

 private:
  void Restore();

  const ProgressSurface surface_;
  UserSeam& seam_;
  bool active_ = true;
  std::int32_t step_ = static_cast<std::int32_t>(kolvex::BlockSize);
};
