#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kolvex::cli {

// The words after the command: names in order, and the options the command allows.
struct Arguments {
  std::vector<std::string> names;
  bool quiet = false;
  bool help = false;
  bool manual = false;
  bool checksum = false;
  std::optional<std::string> output;
  std::optional<std::int64_t> parts;
  std::optional<std::int64_t> cut;
  std::optional<std::int64_t> maxSize;
};

// Throws UsageError for an option the command does not take or a bad value.
// "--" ends the options, so names that begin with "-" can be given.
Arguments ParseArguments(const std::vector<std::string>& words,
                         const std::set<std::string>& allowed);

}  // namespace kolvex::cli
