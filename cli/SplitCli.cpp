#include <optional>
#include <string>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/TerminalProgress.h"
#include "core/Text.h"
#include "splitset/SplitFlow.h"
#include "splitset/SplitRoom.h"

namespace kolvex::cli {

namespace {

SplitPlan ChoosePlan(const Arguments& args, std::int64_t size) {
  if (args.maxSize) {
    if (std::optional<SplitPlan> plan = FewestPartsWithin(size, *args.maxSize)) return *plan;
    throw Refusal("Части не больше " + ReadableSize(*args.maxSize) +
                  " не получить и при семи частях: нужно не меньше " +
                  ReadableSize(LargestPartFile(MakeEqualPlan(size, MaxParts))) + " на часть");
  }
  if (args.parts) {
    std::int64_t n = *args.parts;
    if (n < 2 || n > MaxParts) throw UsageError("Число частей должно быть от 2 до 7");
    return n == 2 ? MakeCutPlan(size, size / 2) : MakeEqualPlan(size, static_cast<int>(n));
  }
  SplitPlan plan = MakeCutPlan(size, *args.cut);
  if (!IsExecutablePlan(plan, size)) {
    throw Refusal("Место разреза должно быть от 1 до " + std::to_string(size - 1) + " байт");
  }
  return plan;
}

// The split's questions, answered from the command line.
class CliSplit : public SplitQuestions {
 public:
  explicit CliSplit(const Arguments& args) : args_(args) {}

  std::optional<std::string> Source() override { return args_.names[0]; }
  std::optional<std::string> BaseName(const std::string&) override { return args_.names[1]; }
  std::optional<SplitPlan> Plan(std::int64_t size) override { return ChoosePlan(args_, size); }
  Gauge& Copying(const SplitSource& source) override {
    return progress_.emplace(source.size, args_.quiet);
  }

 private:
  const Arguments& args_;
  std::optional<TerminalProgress> progress_;
};

}  // namespace

int Split(const Arguments& args) {
  if (args.names.size() != 2) throw UsageError("Нужны два имени: ИСТОЧНИК и ОСНОВА");
  if (args.parts.has_value() + args.cut.has_value() + args.maxSize.has_value() != 1) {
    throw UsageError("Нужен ровно один из параметров --parts, --cut и --max-size");
  }
  Outcome outcome;
  {
    CliSplit questions(args);
    outcome = RunSplit(questions, {.refuseMissingSource = true, .checksum = args.checksum});
  }
  // The progress bar has ended its line before anything else is said.
  return ReportEnd(outcome);
}

}  // namespace kolvex::cli
