#include "splitset/SplitFlow.h"

#include <variant>

#include "core/File.h"
#include "splitset/SplitRoom.h"

namespace kolvex {

namespace {

Outcome Flow(SplitQuestions& questions, const SplitOptions& options) {
  const std::optional<std::string> sourcePath = questions.Source();
  if (!sourcePath) return {Outcome::Cancelled, {}};
  if (!FileExists(*sourcePath)) {
    return options.refuseMissingSource ? Outcome{Outcome::Refused, NoSuchFileText(*sourcePath)}
                                       : Outcome{Outcome::Cancelled, {}};
  }
  const std::optional<std::string> base = questions.BaseName(OfferedSplitBase(*sourcePath));
  if (!base) return {Outcome::Cancelled, {}};

  auto prepared = PrepareSplit(*sourcePath, *base);
  if (const auto* refusal = std::get_if<SplitRefusal>(&prepared)) {
    return {Outcome::Refused, refusal->text};
  }
  const SplitSource& source = std::get<SplitSource>(prepared);

  const std::optional<SplitPlan> plan = questions.Plan(source.size);
  if (!plan || !IsExecutablePlan(*plan, source.size)) return {Outcome::Cancelled, {}};
  if (auto refusal = CheckPartNames(*base, plan->count)) return {Outcome::Refused, refusal->text};
  if (auto refusal = CheckPartsFit(*base, *plan)) return {Outcome::Refused, refusal->text};

  CopyBuffer buffer;
  const bool stopped = WriteParts(source, *base, *plan, questions.Copying(source), buffer);
  return {stopped ? Outcome::Stopped : Outcome::Done, {}};
}

}  // namespace

Outcome RunSplit(SplitQuestions& questions, const SplitOptions& options) {
  return OutcomeOf([&] { return Flow(questions, options); });
}

}  // namespace kolvex
