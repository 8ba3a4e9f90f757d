#include "splitset/SplitFlow.h"

#include <variant>

#include "core/File.h"
#include "core/Folder.h"
#include "core/Text.h"
#include "splitset/Messages.h"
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
  const std::string sumsPath = SplitChecksumPath(*base);
  if (options.checksum && PathTaken(sumsPath)) return {Outcome::Refused, NameTakenText + sumsPath};
  if (auto refusal = CheckPartsFit(*base, *plan)) return {Outcome::Refused, refusal->text};

  CopyBuffer buffer;
  std::vector<ChecksumLine> sums;
  const bool stopped = WriteParts(source, *base, *plan, questions.Copying(source), buffer,
                                  options.checksum ? &sums : nullptr);
  if (stopped) return {Outcome::Stopped, {}};
  // Last, so that a checksum file always speaks of a finished set.
  if (options.checksum) WriteChecksumFile(sumsPath, sums, FolderOnDevice(FolderPartOf(sumsPath)));
  return {Outcome::Done, {}};
}

}  // namespace

Outcome RunSplit(SplitQuestions& questions, const SplitOptions& options) {
  return OutcomeOf([&] { return Flow(questions, options); });
}

}  // namespace kolvex
