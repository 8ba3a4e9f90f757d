#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kolvex::fuzz {

// A check that failed: tells what rule was broken and stops the run, so that
// the fuzzer keeps the input that showed it.
[[noreturn]] void Broken(std::string_view rule, std::string_view detail = {});
// Bytes as a line of text shows them: UTF-8 as it is, other bytes and control
// characters as \xNN.
std::string Shown(std::string_view bytes);

// What a folder holds, by path relative to it ("a/b"): a folder as "/", a file
// as "=" and its bytes, anything else (a link) as "@" and what it points at.
using Tree = std::map<std::string, std::string>;
// `skip` (relative, may be empty) is left out with all it holds.
Tree TreeOf(const std::string& folder, const std::string& skip = {});

// A folder of the fuzzer's own under the system's temporary folder, removed
// when the process ends. Beside the work folder it holds things the code under
// test has no business touching, so that a write in the wrong place shows.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& Root() const { return root_; }
  // root/work, emptied and made again for each input.
  std::string Work() const { return root_ + "/work"; }
  void ClearWork() const;

 private:
  std::string root_;
};

// What the code under test prints on standard output while `run` runs. The
// fuzzer itself speaks on standard error only.
template <typename Run>
std::string PrintedBy(Run run);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);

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
