#include "archive/RestoreFlow.h"

#include <optional>
#include <utility>

#include "archive/RestoreEngine.h"
#include "archive/RestoreRoom.h"
#include "core/ChecksumFile.h"
#include "core/DigestThread.h"
#include "core/File.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// The digest the archive's checksum file beside it records for it; nothing
// where there is none or it does not name the archive. One that cannot be
// read throws.
std::optional<Sha256Digest> RecordedDigest(const std::string& archive) {
  const std::string path = ArchiveChecksumPath(archive);
  if (!FileExists(path)) return std::nullopt;
  const ChecksumList sums = ReadChecksumFile(path);
  if (const ChecksumLine* line = FindChecksum(sums, FileNameOf(archive))) return line->digest;
  return std::nullopt;
}

Outcome Flow(RestoreQuestions& questions, const RestoreOptions& options) {
  auto missing = [&options](const std::string& archive) {
    return options.refuseMissingArchive
               ? Ended(Outcome::Refused, {.what = Fault::NoSuchFile, .path = archive})
               : Ended(Outcome::Cancelled);
  };
  const std::optional<std::string> archive = questions.Archive();
  if (!archive) return Ended(Outcome::Cancelled);
  if (!FileExists(*archive)) return missing(*archive);
  const std::optional<std::string> folder = questions.Folder(*archive);
  if (!folder) return Ended(Outcome::Cancelled);
  // The user had time to move the archive while choosing the folder.
  if (!FileExists(*archive)) return missing(*archive);
  if (FolderExists(*folder)) return Ended(Outcome::Refused, Phrased(FolderExistsText));
  if (auto refusal = CheckRestoreFits(*archive, *folder)) {
    return Ended(Outcome::Refused, std::move(*refusal));
  }
  std::optional<Sha256Digest> recorded;
  try {
    recorded = RecordedDigest(*archive);
  } catch (const ChecksumFileError& error) {
    return Ended(Outcome::Refused, FileFailed(error.Fault()));
  }
  // Before the folder: memory too short for it leaves nothing behind.
  CopyBuffer buffer;
  std::optional<DigestThread> digests;
  // Only a recorded digest to check against makes one.
  std::optional<Sha256> digest;
  if (recorded) {
    digest.emplace();
    buffer.digests = &digests.emplace();
  }
  MakeFolder(*folder);

  const RestoreOutcome restored = RestoreArchive(*archive, *folder, questions.Copying(*archive),
                                                 buffer, digest ? &*digest : nullptr);
  switch (restored.status) {
    case RestoreOutcome::Done:
      if (digest && digest->Finish() != *recorded) {
        return Ended(Outcome::Damaged, ArchiveDiffersFault(*archive));
      }
      return Ended(Outcome::Done);
    case RestoreOutcome::Stopped:
      return Ended(Outcome::Stopped);
    case RestoreOutcome::NamesFolded: {
      Fault fault = FoldedNamesFault(*archive, *folder, *restored.folded);
      fault.Add(std::string(" ") + RestoreStoppedText);
      return Ended(Outcome::Failed, std::move(fault));
    }
    case RestoreOutcome::Damaged:
      break;
  }
  Fault fault = DamageFault(*archive, *restored.damage);
  fault.Add(std::string(" ") + RestoreStoppedText);
  return Ended(Outcome::Damaged, std::move(fault));
}

}  // namespace

Outcome RunRestore(RestoreQuestions& questions, const RestoreOptions& options) {
  return OutcomeOf([&] { return Flow(questions, options); });
}

}  // namespace kolvex
