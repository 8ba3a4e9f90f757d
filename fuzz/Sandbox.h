#pragma once

#include <string>
#include <string_view>

#include "testkit/TempDir.h"

namespace kolvex::fuzz {

// A check that failed: tells what rule was broken and stops the run, so that
// the fuzzer keeps the input that showed it.
[[noreturn]] void Broken(std::string_view rule, std::string_view detail = {});
// Bytes as a line of text shows them: UTF-8 as it is, other bytes and control
// characters as \xNN.
std::string Shown(std::string_view bytes);

// A folder of the fuzzer's own under the system's temporary folder, removed
// when the process ends. Beside the work folder it holds things the code under
// test has no business touching, so that a write in the wrong place shows.
class Sandbox {
 public:
  Sandbox();

  const std::string& Root() const { return root_.Path(); }
  // root/work, emptied and made again for each input.
  std::string Work() const { return Root() + "/work"; }
  void ClearWork() const;

 private:
  TempDir root_;
};

// What the code under test prints on standard output while `run` runs. The
// fuzzer itself speaks on standard error only.
template <typename Run>
std::string PrintedBy(Run run);

namespace detail {
void StartCapture();
std::string EndCapture();
}  // namespace detail

template <typename Run>
std::string PrintedBy(Run run) {
  detail::StartCapture();
  run();
  return detail::EndCapture();
}

}  // namespace kolvex::fuzz
