#pragma once

#include "core/BlockCopy.h"

class TForm1;

// The frame of a long operation on the main window: a busy cursor and the Ctrl
// hint while it copies, the gauge as the engine's progress surface, and
// "Всё! Готово" at the end unless the user stopped it. Whatever ends the
// operation, an error included, the cursor comes back and the hint goes.
class ProgressFrame : public kolvex::Gauge {
 public:
  explicit ProgressFrame(TForm1& form);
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

  TForm1& form_;
  bool active_ = true;
};
