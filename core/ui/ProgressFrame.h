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

  void SetRange(std::int32_t maximum) override;
  void SetProgress(std::int32_t value) override;
  // Lets the interface process what is pending, then reads Ctrl (or a close asked for).
  bool StopRequested() override;

 private:
  void Restore();

  const ProgressSurface surface_;
  UserSeam& seam_;
  bool active_ = true;
};
