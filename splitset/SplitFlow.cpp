/*
 * Carries a split from its questions to its written files. Answers come from SplitQuestions, and
 * each answer or check can end the run before a part is created. Only when the names are free and
 * the parts fit does WriteParts run, followed by the checksum file if one is wanted.
 */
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
  if (!sourcePath) return Ended(Outcome::Cancelled);
  if (!FileExists(*sourcePath)) {
    return options.refuseMissingSource
               ? Ended(Outcome::Refused, {.what = Fault::NoSuchFile, .path = *sourcePath})
               : Ended(Outcome::Cancelled);
  }
  const std::optional<std::string> base = questions.BaseName(OfferedSplitBase(*sourcePath));
  if (!base) return Ended(Outcome::Cancelled);

  auto prepared = PrepareSplit(*sourcePath, *base);
  if (const auto* refusal = std::get_if<SplitRefusal>(&prepared)) {
    return Ended(Outcome::Refused, refusal->fault);
  }
  // Refers into prepared, which must therefore outlive the copy.
  const SplitSource& source = std::get<SplitSource>(prepared);

  const std::optional<SplitPlan> plan = questions.Plan(source.size);
  // A plan that cannot be executed ends the run as Cancelled, just as no plan does.
  if (!plan || !IsExecutablePlan(*plan, source.size)) return Ended(Outcome::Cancelled);
  if (auto refusal = CheckPartNames(*base, plan->count))
    return Ended(Outcome::Refused, refusal->fault);
  const std::string sumsPath = SplitChecksumPath(*base);
  if (options.checksum && PathTaken(sumsPath)) {
    return Ended(Outcome::Refused, {.what = Fault::NameTaken, .path = sumsPath});
  }
  if (auto refusal = CheckPartsFit(*base, *plan)) return Ended(Outcome::Refused, refusal->fault);

  CopyBuffer buffer;
  std::vector<ChecksumLine> sums;
  const bool stopped = WriteParts(source, *base, *plan, questions.Copying(source), buffer,
                                  options.checksum ? &sums : nullptr);
  // Parts already written stay, but no checksum file is made: WriteParts leaves sums empty after a
  // stop.
  if (stopped) return Ended(Outcome::Stopped);
  // Last, so that a checksum file always speaks of a finished set.
  if (options.checksum) WriteChecksumFile(sumsPath, sums, FolderOnDevice(FolderPartOf(sumsPath)));
  return Ended(Outcome::Done);
}

}  // namespace

Outcome RunSplit(SplitQuestions& questions, const SplitOptions& options) {
  // Flow catches nothing itself, so what the file calls throw reaches OutcomeOf.
  return OutcomeOf([&] { return Flow(questions, options); });
}

}  // namespace kolvex
