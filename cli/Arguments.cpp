#include "cli/Arguments.h"

#include <charconv>

#include "cli/ExitCodes.h"

namespace kolvex::cli {

namespace {

std::int64_t Number(const std::string& option, const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError("Ожидается число после " + option + ": " + text);
  }
  return value;
}

}  // namespace

Arguments ParseArguments(const std::vector<std::string>& words,
                         const std::set<std::string>& allowed) {
  Arguments args;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!options || word.size() < 2 || word[0] != '-') {
      args.names.push_back(word);
      continue;
    }
    if (word == "--") {
      options = false;
      continue;
    }
    if (word == "--help" || word == "-h") {
      args.help = true;
      continue;
    }
    if (!allowed.contains(word)) throw UsageError("Неизвестный параметр: " + word);
    auto value = [&]() -> const std::string& {
      if (i + 1 >= words.size()) throw UsageError("После " + word + " нужно значение");
      return words[++i];
    };
    if (word == "--quiet" || word == "-q") {
      args.quiet = true;
    } else if (word == "--manual") {
      args.manual = true;
    } else if (word == "--output") {
      args.output = value();
    } else if (word == "--parts") {
      args.parts = Number(word, value());
    } else if (word == "--cut") {
      args.cut = Number(word, value());
    }
  }
  return args;
}

}  // namespace kolvex::cli
