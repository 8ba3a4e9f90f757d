#include "archive/RestoreFlow.h"

#include "archive/RestoreEngine.h"
#include "archive/RestoreRoom.h"
#include "core/File.h"

namespace kolvex {

namespace {

Outcome Flow(RestoreQuestions& questions, const RestoreOptions& options) {
  auto missing = [&options](const std::string& archive) {
    return options.refuseMissingArchive ? Outcome{Outcome::Refused, NoSuchFileText(archive)}
                                        : Outcome{Outcome::Cancelled, {}};
  };
  const std::optional<std::string> archive = questions.Archive();
  if (!archive) return {Outcome::Cancelled, {}};
  if (!FileExists(*archive)) return missing(*archive);
  const std::optional<std::string> folder = questions.Folder(*archive);
  if (!folder) return {Outcome::Cancelled, {}};
  // The user had time to move the archive while choosing the folder.
  if (!FileExists(*archive)) return missing(*archive);
  if (FolderExists(*folder)) return {Outcome::Refused, FolderExistsText};
  if (auto refusal = CheckRestoreFits(*archive, *folder)) return {Outcome::Refused, *refusal};
  // Before the folder: memory too short for it leaves nothing behind.
  CopyBuffer buffer;
  MakeFolder(*folder);

  const RestoreOutcome restored =
      RestoreArchive(*archive, *folder, questions.Copying(*archive), buffer);
  switch (restored.status) {
    case RestoreOutcome::Done:
      return {Outcome::Done, {}};
    case RestoreOutcome::Stopped:
      return {Outcome::Stopped, {}};
    case RestoreOutcome::NamesFolded:
      return {Outcome::Failed,
              DescribeFoldedNames(*archive, *folder, *restored.folded) + " " + RestoreStoppedText};
    case RestoreOutcome::Damaged:
      break;
  }
  return {Outcome::Damaged, DescribeDamage(*archive, *restored.damage) + " " + RestoreStoppedText};
}

}  // namespace

Outcome RunRestore(RestoreQuestions& questions, const RestoreOptions& options) {
  return OutcomeOf([&] { return Flow(questions, options); });
}

}  // namespace kolvex
