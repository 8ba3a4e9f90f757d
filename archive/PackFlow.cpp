#include "archive/PackFlow.h"

#include <optional>
#include <utility>

#include "archive/ArchiveFormat.h"
#include "archive/RestoreEngine.h"
#include "core/ChecksumFile.h"
#include "core/DigestThread.h"
#include "core/File.h"
#include "core/Folder.h"
#include "core/Room.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// The archive's size: every record's head, its whole name and a file's data.
std::int64_t ArchiveSize(const EntryList& list) {
  // The length of each entry's whole name, from its folder's, which comes before it.
  std::vector<std::uint32_t> nameLengths(list.entries.size());
  std::int64_t size = 0;
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const PackEntry& entry = list.entries[i];
    nameLengths[i] = entry.nameLength + (entry.dropped ? 0 : nameLengths[entry.holder] + 1);
    size += RecordHeaderSize + nameLengths[i];
    if (entry.kind == EntryKind::File) size += entry.listedSize;
  }
  return size;
}

// The archive larger than its folder's file system holds or has room for.
std::optional<Fault> Unfitting(const EntryList& list, const std::string& archive) {
  const std::optional<WriteTarget> target = TargetOf(archive);
  if (!target) return std::nullopt;
  const std::int64_t size = ArchiveSize(list);
  if (auto refusal = CheckFileSize(*target, archive, size)) return refusal;
  return CheckRoom(*target, size);
}

Outcome Taken(const std::string& path) {
  return Ended(Outcome::Refused,
               {.what = Fault::AboutGivenPath, .phrase = ArchiveExistsText, .path = path});
}

Outcome Flow(PackQuestions& questions, const PackOptions& options) {
  const std::vector<std::string> items = questions.Items();
  if (items.empty()) return Ended(Outcome::Refused, Phrased(NoItemsText));
  const std::optional<std::string> archive = questions.Archive();
  if (!archive) return Ended(Outcome::Cancelled);
  if (archive->empty()) return Ended(Outcome::Refused, Phrased(NoArchiveNameText));
  // Anything of that name, not only a file: the archive is never made over it.
  if (PathTaken(*archive)) return Taken(*archive);
  // The whole tree is listed and every name checked before the archive exists,
  // every file's size taken, so that an archive that cannot be written whole is
  // not begun.
  const EntryList list = BuildEntryList(items, ListFolder, ListedSizes::Taken);
  if (list.refusal.what != Fault::None) return Ended(Outcome::Refused, list.refusal);
  const std::string sumsPath = ArchiveChecksumPath(*archive);
  if (options.checksum && PathTaken(sumsPath)) return Taken(sumsPath);
  if (auto refusal = Unfitting(list, *archive)) return Ended(Outcome::Refused, std::move(*refusal));

  CopyBuffer buffer;
  std::optional<DigestThread> digests;
  // Only a checksum asked for makes a digest: setting one up costs the
  // crypto library's start, milliseconds that a pack of small files feels.
  std::optional<Sha256> digest;
  if (options.checksum) {
    digest.emplace();
    buffer.digests = &digests.emplace();
  }
  PackResult result = WriteArchive(list, *archive, questions.Copying(list), buffer, options.looks,
                                   digest ? &*digest : nullptr);
  if (result.stopped) {
    return result.removed ? Ended(Outcome::Stopped, FileFailed(std::move(*result.removed)))
                          : Ended(Outcome::Stopped);
  }
  // Last, so that a checksum file always speaks of a whole archive.
  if (options.checksum) {
    WriteChecksumFile(sumsPath, {{digest->Finish(), FileNameOf(*archive)}},
                      FolderOnDevice(FolderPartOf(sumsPath)));
  }
  return Ended(Outcome::Done);
}

}  // namespace

Outcome RunPack(PackQuestions& questions, const PackOptions& options) {
  return OutcomeOf([&] { return Flow(questions, options); });
}

}  // namespace kolvex
