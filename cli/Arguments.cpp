/*
 * Turns the words of one command into an Arguments value in a single pass from left to right. A
 * word is either a name or an option, and an option that needs a value takes the following word
 * itself, so the loop does not meet that word again. Numbers and sizes are converted as they are
 * met, and the first bad word ends the parse with a UsageError.
 */
#include "cli/Arguments.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "cli/ExitCodes.h"
#include "core/Volume.h"

namespace kolvex::cli {

namespace {

std::int64_t Number(const std::string& option, const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses a tail, so "12x" fails just as "x12" does. Zero and negative numbers
  // pass.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError("Ожидается число после " + option + ": " + text);
  }
  return value;
}

// A size in bytes: a number, one with K, M or G for KiB, MiB or GiB, or
// "fat32", the largest file FAT holds.
std::int64_t Size(const std::string& option, const std::string& text) {
  if (text == "fat32") return FatLargestFile;
  std::string_view digits = text;
  int shift = 0;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'K':
        shift = 10;
        break;
      case 'M':
        shift = 20;
        break;
      case 'G':
        shift = 30;
        break;
      default:
        break;
    }
    // A bare "K" leaves no digits here, and from_chars then reports an error.
    if (shift != 0) digits.remove_suffix(1);
  }
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Shifting the limit down keeps the check itself from overflowing: with G the largest number let
  // through is 8589934591.
  if (error != std::errc() || end != digits.data() + digits.size() || value <= 0 ||
      value > (std::numeric_limits<std::int64_t>::max() >> shift)) {
    throw UsageError("Ожидается размер после " + option +
                     " (байты, число с K, M или G, или fat32): " + text);
  }
  return value << shift;
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& words,
                         const std::set<std::string>& allowed) {
  Arguments args;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // An empty word and a lone "-" count as names.
    if (!options || word.size() < 2 || word[0] != '-') {
      args.names.push_back(word);
      continue;
    }
    if (word == "--") {
      options = false;
      continue;
    }
    // Taken before the allowed set is consulted, so a command need not list it.
    if (word == "--help" || word == "-h") {
      args.help = true;
      continue;
    }
    if (!allowed.contains(word)) throw UsageError("Неизвестный параметр: " + word);
    // Moves i past the value, which is taken even if it begins with "-"; word stays bound to the
    // option, so messages still name it.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= words.size()) throw UsageError("После " + word + " нужно значение");
      return words[++i];
    };
    if (word == "--quiet" || word == "-q") {
      args.quiet = true;
    } else if (word == "--manual") {
      args.manual = true;
    } else if (word == "--checksum") {
      args.checksum = true;
    } else if (word == "--output") {
      args.output = value();
    } else if (word == "--parts") {
      args.parts = Number(word, value());
    } else if (word == "--cut") {
      args.cut = Number(word, value());
    } else if (word == "--max-size") {
      args.maxSize = Size(word, value());
    }
  }
  return args;
}

}  // namespace kolvex::cli
