#pragma once

#include <chrono>
#include <cstdint>

#include "core/BlockCopy.h"

namespace kolvex::cli {

// The engine's gauge for a terminal: a one-line bar on standard error with
// bytes, percent, speed and time left, drawn only when standard error is a
// terminal and the user did not ask for quiet. It stops a copy on Ctrl+C.
class TerminalProgress : public Gauge {
 public:
  TerminalProgress(std::int64_t totalBytes, bool quiet);
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void SetTotal(std::int64_t) override {}
  void SetDone(std::int64_t) override {}
  bool StopRequested() override;
  void BytesMoved(std::int64_t bytes) override;

 private:
  void Draw(bool final);

  std::int64_t total_;
  std::int64_t done_ = 0;
  bool visible_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace kolvex::cli
