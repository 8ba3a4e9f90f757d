#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "splitset/PartFormat.h"

namespace kolvex {

// What the join command and the collect-parts dialog share: the set being
// joined, where its parts were found and where the joined file goes. Slot k-1
// of the arrays belongs to part k.
struct JoinState {
  SetTag ExpectedTag{};
  std::uint8_t PartCount = 0;
  // Overwritten as parts are found, never cleared: a slot the current join does
  // not fill still holds a path from an earlier one.
  std::array<std::string, MaxParts> PartPaths;
  std::string OutputPath;
  // Mark k-1 holds k once part k has been recorded by hand.
  std::array<std::uint8_t, MaxParts> ChosenMarks{};
  std::uint8_t PartsLeft = 0;
  // The number read last from a part of this set; the collect-parts dialog
  // starts its open dialog at the path recorded for it.
  std::uint8_t LastNumber = 0;
  // One line per recorded part, "<digit> <path>", joined by "\r\n".
  std::string MemoText;
  bool ExecutePressed = false;

  // Whether part `number` (1 to MaxParts) has been recorded by hand.
  bool IsRecorded(int number) const;
  // Records part `number` (1 to MaxParts) at `path` and lists it in MemoText.
  void Record(int number, const std::string& path);
};

// The one record of the running program.
JoinState& ProgramJoinState();

}  // namespace kolvex
