// The command line's argument parser, on any words and any set of options a
// command may allow. Words are the input's pieces between zero bytes; the
// first byte picks the allowed options.

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cli/Arguments.h"
#include "cli/ExitCodes.h"
#include "fuzz/Sandbox.h"

namespace {

using kolvex::fuzz::Broken;

// Every option some command allows.
constexpr std::array<const char*, 6> kOptions = {"--parts", "--cut",    "--quiet",
                                                 "-q",      "--manual", "--output"};

bool Contains(const std::vector<std::string>& words, const std::string& word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether `part` is `whole` with some words left out.
bool Subsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
  auto at = whole.begin();
  for (const std::string& word : part) {
    at = std::find(at, whole.end(), word);
    if (at == whole.end()) return false;
    ++at;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::set<std::string> allowed;
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (data[0] & (1u << i)) allowed.insert(kOptions[i]);
  }
  std::vector<std::string> words;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t end = std::min(rest.find('\0', start), rest.size());
    words.push_back(rest.substr(start, end - start));
    start = end + 1;
  }

  kolvex::cli::Arguments args;
  try {
    args = kolvex::cli::ParseArguments(words, allowed);
  } catch (const kolvex::cli::UsageError&) {
    return 0;
  }
  if (!Subsequence(args.names, words)) Broken("the parser made up names or changed their order");
  if (args.help && !Contains(words, "--help") && !Contains(words, "-h")) {
    Broken("help asked for without --help or -h");
  }
  const std::pair<bool, const char*> given[] = {{args.quiet, "--quiet"},
                                                {args.manual, "--manual"},
                                                {args.output.has_value(), "--output"},
                                                {args.parts.has_value(), "--parts"},
                                                {args.cut.has_value(), "--cut"}};
  for (const auto& [set, option] : given) {
    const bool shortQuiet = std::string(option) == "--quiet" && Contains(words, "-q");
    if (set && !Contains(words, option) && !shortQuiet) Broken("an option set that was not given");
    if (set && !allowed.count(option) && !(shortQuiet && allowed.count("-q"))) {
      Broken("an option the command does not allow was taken", option);
    }
  }
  // Any names come back exactly behind "--", whatever they look like.
  std::vector<std::string> behind = {"--"};
  behind.insert(behind.end(), args.names.begin(), args.names.end());
  if (kolvex::cli::ParseArguments(behind, {}).names != args.names) {
    Broken("names behind -- do not come back as they were");
  }
  return 0;
}
