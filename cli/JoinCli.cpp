#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/ShownText.h"
#include "cli/TerminalProgress.h"
#include "splitset/JoinEngine.h"
#include "splitset/JoinFlow.h"
#include "splitset/Messages.h"

namespace kolvex::cli {

namespace {

// A part named on the command line, with the header that places it in its set.
struct NamedPart {
  std::string path;
  PartHeader header;
};

NamedPart ReadNamedPart(const std::string& path) {
  if (!FileExists(path)) throw Refusal(NoSuchFileText(ShownPath(path)));
  std::optional<PartHeader> header = ReadPartHeader(path);
  if (!header) throw Refusal(std::string(NoPartsText) + "\n" + ShownPath(path));
  return {path, *header};
}

// Without a name from the user, the joined file is named as the window offers
// it, in the current folder.
std::string OutputPath(const Arguments& args, const NamedPart& first, std::size_t givenNames) {
  if (args.output) return *args.output;
  if (args.names.size() > givenNames) return args.names.back();
  return JoinedFilePath(OfferedJoinName(first.path), first.header);
}

std::vector<std::string> PartsInOrder(const std::vector<NamedPart>& named, int count) {
  std::vector<std::string> slots(static_cast<std::size_t>(count));
  for (const NamedPart& part : named) {
    if (TagOf(part.header) != TagOf(named.front().header)) {
      throw Refusal(std::string(ForeignPartText) + "\n" + ShownPath(part.path));
    }
    std::optional<int> number = PartNumberOf(part.header, count);
    if (!number) throw Refusal(std::string(BadPartNumberText) + "\n" + ShownPath(part.path));
    std::string& slot = slots[static_cast<std::size_t>(*number - 1)];
    if (!slot.empty()) throw Refusal(std::string(PartChosenText) + "\n" + ShownPath(part.path));
    slot = part.path;
  }
  std::string missing;
  for (int k = 1; k <= count; ++k) {
    if (slots[static_cast<std::size_t>(k - 1)].empty()) missing += " " + std::to_string(k);
  }
  if (!missing.empty()) throw Refusal(std::string(NoPartsText) + "\nНе хватает частей:" + missing);
  return slots;
}

// The join's questions, answered from the command line: every part named there
// is read before anything else is looked at.
class CliJoin : public JoinQuestions {
 public:
  explicit CliJoin(const Arguments& args) : args_(args) {}

  std::optional<std::string> FirstPart() override {
    const std::size_t parts = args_.manual ? args_.names.size() : 1;
    for (std::size_t i = 0; i < parts; ++i) named_.push_back(ReadNamedPart(args_.names[i]));
    return named_.front().path;
  }

  std::optional<std::string> Output(const std::string&, const PartHeader&) override {
    return OutputPath(args_, named_.front(), named_.size());
  }

  bool PartsByHand(JoinState& state, const std::string&, int) override {
    const std::vector<std::string> parts = PartsInOrder(named_, state.PartCount);
    std::copy(parts.begin(), parts.end(), state.PartPaths.begin());
    return true;
  }

  Gauge& Copying(std::span<const PartLook> parts) override {
    std::int64_t total = 0;
    for (const PartLook& part : parts) total += part.dataSize;
    return progress_.emplace(total, args_.quiet);
  }

 private:
  const Arguments& args_;
  std::vector<NamedPart> named_;
  std::optional<TerminalProgress> progress_;
};

}  // namespace

int Join(const Arguments& args) {
  if (args.manual) {
    if (args.names.empty()) throw UsageError("Нужны имена частей");
  } else if (args.names.empty() || args.names.size() > 2 || args.output) {
    throw UsageError("Нужны ЧАСТЬ и, если нужно, ВЫХОД");
  }
  CliJoin questions(args);
  JoinState state;
  return ExitCodeOf(RunJoin(questions, state,
                            {.automatic = !args.manual,
                             .judgeSetBeforeOutput = true,
                             .nameFirstPart = true,
                             .lineBreak = "\n",
                             .renamedHint = RenamedPartCliHint}));
}

}  // namespace kolvex::cli
