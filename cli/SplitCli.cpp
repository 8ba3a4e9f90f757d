#include <variant>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"
#include "cli/TerminalProgress.h"
#include "splitset/SplitEngine.h"

namespace kolvex::cli {

namespace {

SplitPlan ChoosePlan(const Arguments& args, std::int64_t size) {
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

}  // namespace

int Split(const Arguments& args) {
  if (args.names.size() != 2) throw UsageError("Нужны два имени: ИСТОЧНИК и ОСНОВА");
  if (args.parts.has_value() == args.cut.has_value()) {
    throw UsageError("Нужен ровно один из параметров --parts и --cut");
  }
  const std::string& sourcePath = args.names[0];
  const std::string& base = args.names[1];
  if (!FileExists(sourcePath)) throw Refusal("Нет такого файла: " + sourcePath);

  auto prepared = PrepareSplit(sourcePath, base);
  if (auto* refusal = std::get_if<SplitRefusal>(&prepared)) throw Refusal(refusal->text);
  const SplitSource& source = std::get<SplitSource>(prepared);

  SplitPlan plan = ChoosePlan(args, source.size);
  if (auto refusal = CheckPartNames(base, plan.count)) throw Refusal(refusal->text);

  TerminalProgress progress(source.size, args.quiet);
  CopyBuffer buffer;
  return WriteParts(source, base, plan, progress, buffer) ? kStopped : kDone;
}

}  // namespace kolvex::cli
