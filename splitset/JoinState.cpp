/*
 * Keeps one record for the whole program of the parts chosen by hand; a part's number gives its
 * slot, its mark and its digit in the memo text.
 */
#include "splitset/JoinState.h"

#include <algorithm>

namespace kolvex {

bool JoinState::IsRecorded(int number) const {
  return std::find(ChosenMarks.begin(), ChosenMarks.end(), number) != ChosenMarks.end();
}

void JoinState::Record(int number, const std::string& path) {
  ChosenMarks[number - 1] = static_cast<std::uint8_t>(number);
  PartPaths[number - 1] = path;
  if (!MemoText.empty()) MemoText += "\r\n";
  MemoText += static_cast<char>('0' + number);
  MemoText += ' ';
  MemoText += path;
}

JoinState& ProgramJoinState() {
  static JoinState state;
  return state;
}

}  // namespace kolvex
