/*
 * Runs the split flow with answers taken from the command line. The number of names and the choice
 * of one dividing option are checked first; the flow then asks for the source, the base name, a
 * plan for the size it passes in, and a gauge. The plan is worked out only at that point, because
 * a size limit and a cut position can be judged only against the source's size.
 */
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

// Relies on Split having made sure that exactly one of the three options is set: the last branch
// reads args.cut without testing it.
SplitPlan ChoosePlan(const Arguments& args, std::int64_t size) {
  if (args.maxSize) {
    if (std::optional<SplitPlan> plan = FewestPartsWithin(size, *args.maxSize)) return *plan;
    // Without a plan the refusal names the largest part file of an equal division into MaxParts,
    // so the user learns which limit would do.
    throw Refusal("Части не больше " + ReadableSize(*args.maxSize) +
                  " не получить и при семи частях: нужно не меньше " +
                  ReadableSize(LargestPartFile(MakeEqualPlan(size, MaxParts))) + " на часть");
  }
  if (args.parts) {
    std::int64_t n = *args.parts;
    // The range is tested on the 64-bit value, before the cast to int below, so a huge number
    // cannot be narrowed into a valid one.
    if (n < 2 || n > MaxParts) throw UsageError("Число частей должно быть от 2 до 7");
    // Two parts are cut at half the size, rounded down: 101 bytes give a first part of 50 and
    // leave 51 for the second.
    return n == 2 ? MakeCutPlan(size, size / 2) : MakeEqualPlan(size, static_cast<int>(n));
  }
  SplitPlan plan = MakeCutPlan(size, *args.cut);
  // The cut arrives unchecked and is tested here against the real size; for 1000 bytes the message
  // gives the range 1 to 999.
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

int Split(const Arguments& args) {
  if (args.names.size() != 2) throw UsageError("Нужны два имени: ИСТОЧНИК и ОСНОВА");
  // The flags add up as integers: no option gives 0 and --parts together with --cut gives 2, and
  // both are refused.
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

}  // namespace

const Command kSplitCommand = {
    "split",
    {"--parts", "--cut", "--max-size", "--checksum", "--quiet", "-q"},
    "kolvex-cli split ИСТОЧНИК ОСНОВА (--parts N | --cut БАЙТ | --max-size РАЗМЕР)\n"
    "                 [--checksum] [--quiet]\n"
    "  Делит файл (не меньше 100 байт) на части ОСНОВА1.ptz1, ОСНОВА2.ptz1, ...\n"
    "  --parts N   N частей от 2 до 7: равные, последняя берёт остаток;\n"
    "              2 части делятся посередине (S div 2)\n"
    "  --cut БАЙТ  две части, первая длиной БАЙТ (от 1 до размера - 1)\n"
    "  --max-size РАЗМЕР\n"
    "              наименьшее число частей (от 2 до 7, как --parts), при котором\n"
    "              каждый файл части с заголовком не больше РАЗМЕРА: байты, число\n"
    "              с K, M или G (КиБ, МиБ, ГиБ) или fat32 (4 ГиБ без байта)\n"
    "  Ни одна часть не создаётся, если имя хотя бы одной из них занято или если\n"
    "  части не поместятся на диск: не хватит места или часть больше, чем хранит\n"
    "  его файловая система (тогда назван разрез или число частей, при котором\n"
    "  каждая поместится).\n"
    "  --checksum  записать и ОСНОВА.sha256: контрольные суммы SHA-256 исходного\n"
    "              файла и каждой части в формате sha256sum; пишется последним,\n"
    "              когда все части на диске, и никогда поверх существующего файла\n",
    Split,
};

}  // namespace kolvex::cli
