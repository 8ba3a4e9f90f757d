/*
 * Draws a one-line progress bar that rewrites itself in place. Each report of moved bytes adds to
 * a running count and redraws only when enough time has passed since the last drawing; percent,
 * speed and time left are worked out afresh from that count and the start time. The destructor
 * finishes a line that was begun.
 */
#include "cli/TerminalProgress.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cli/Console.h"
#include "cli/Interrupt.h"
#include "cli/Output.h"

namespace kolvex::cli {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(200);
constexpr int kBarWidth = 24;

std::string Size(double bytes) {
  const char* units[] = {"Б", "КиБ", "МиБ", "ГиБ", "ТиБ"};
  int unit = 0;
  // Stops at the last unit, so the index stays inside the array; 1536 bytes become "1.5 КиБ".
  while (bytes >= 1024 && unit < 4) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

std::string Duration(double seconds) {
  // Adding a half rounds to the nearest second: 3725.4 becomes 3725, shown as 1:02:05.
  auto s = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

}  // namespace

TerminalProgress::TerminalProgress(std::int64_t totalBytes, bool quiet)
    : total_(totalBytes),
      visible_(!quiet && ErrorsGoToTerminal()),
      start_(std::chrono::steady_clock::now()),
      lastDraw_(start_) {}

TerminalProgress::~TerminalProgress() {
  // A copy that ended before the first redraw was due has drawn nothing, and then no stray line is
  // left behind.
  if (drawn_) Draw(true);
}

bool TerminalProgress::StopRequested() {
  return InterruptRequested();
}

void TerminalProgress::BytesMoved(std::int64_t bytes) {
  done_ += bytes;
  if (!visible_) return;
  auto now = std::chrono::steady_clock::now();
  if (now - lastDraw_ < kRedrawEvery) return;
  lastDraw_ = now;
  Draw(false);
}

void TerminalProgress::Draw(bool final) {
  // A total of zero counts as complete, which also avoids dividing by it.
  double fraction = total_ > 0 ? std::min(1.0, double(done_) / double(total_)) : 1.0;
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  double speed = elapsed > 0 ? double(done_) / elapsed : 0;
  int filled = static_cast<int>(fraction * kBarWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  std::string left = speed > 0 ? Duration(double(total_ - done_) / speed) : "?";
  // The carriage return goes back over the old line, and the closing escape erases what a longer
  // one left.
  std::string line = Format("\r[%s] %3d%%  %s из %s  %s/с  осталось %s\033[K", bar.c_str(),
                            static_cast<int>(fraction * 100), Size(double(done_)).c_str(),
                            Size(double(total_)).c_str(), Size(speed).c_str(), left.c_str());
  if (final) line += '\n';
  Write(Stream::Errors, line);
  drawn_ = true;
}

}  // namespace kolvex::cli
