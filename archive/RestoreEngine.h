#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/NameHashSet.h"
#include "archive/RecordReader.h"
#include "core/BlockCopy.h"
#include "core/File.h"

namespace kolvex {

// Where a restore puts its files, from the path the save dialog returned: the
// folder holding the save name, and in it a new folder named after the save
// name less its extension (data.old.aiof gives data.old, copy3. gives copy3).
struct RestoreTarget {
  std::string saveFolder;  // "/" or "C:\" at a root
  std::string saveName;
  std::string folderName;  // empty when the save name is only an extension
  std::string folder;      // the target folder; the save folder itself when folderName is empty
};
RestoreTarget RestoreTargetFor(const std::string& savePath);

// The refusal when the new folder's name is taken.
inline constexpr const char* FolderExistsText = "Папка с этим именем уже существует";

// A message for the user, in Russian, naming the archive, the record and what is wrong.
std::string DescribeDamage(const std::string& archivePath, const ArchiveDamage& damage);
// What a restore that met the damage did about it, to follow DescribeDamage.
inline constexpr const char* RestoreStoppedText =
    "Восстановление остановлено на ней; всё, что было до неё, восстановлено.";

// Reads an archive file's records as RecordReader does, and copies their data;
// data the caller does not copy is skipped.
class ArchiveReader {
 public:
  // `hash` stands in for the hash of the names only where a test needs hashes
  // that are equal.
  explicit ArchiveReader(const std::string& archivePath, NameHash hash = HashOfName);
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  bool Next() { return records_.Next(); }
  const ArchiveRecord& Record() const { return records_.Record(); }
  const std::optional<ArchiveDamage>& Damage() const { return records_.Damage(); }
  // Copies the data of the file record in hand into `target`, with the gauge
  // scaled for this record alone; true when the user stopped the copy.
  bool CopyData(File& target, Gauge& gauge, CopyBuffer& buffer);
  std::int64_t Remaining() const { return records_.Remaining(); }
  bool NameMetBefore() { return records_.NameMetBefore(); }

 private:
  // The archive's file, read in large pieces: each piece a buffer's worth, or
  // the whole archive when that is smaller, so that a small restore does not
  // pay for a large buffer.
  class Pieces final : public ArchiveBytes {
   public:
    explicit Pieces(const std::string& archivePath);

    std::int64_t Size() const override { return size_; }
    // From the piece in hand or a new one.
    const char* At(std::int64_t offset, std::size_t n) override;
    File& Archive() { return archive_; }

   private:
    File archive_;
    std::int64_t size_ = 0;
    // The piece in hand, from `pieceAt_` on, in a buffer of `pieceRoom_` bytes.
    std::unique_ptr<char[]> piece_;
    std::size_t pieceRoom_ = 0;
    std::int64_t pieceAt_ = 0;
    std::size_t pieceLength_ = 0;
  };

  Pieces pieces_;
  RecordReader records_;
};

struct RestoreOutcome {
  enum Status {
    Done,
    Stopped,
    Damaged,
    // A record's name was taken in the file system, though no earlier record
    // had it: the file system holds two of the archive's names as one.
    NamesFolded,
  } status = Done;
  std::optional<ArchiveDamage> damage;  // set when Damaged
  std::optional<ArchiveRecord> folded;  // set when NamesFolded: the record not restored
};

// What NamesFolded means for the user, naming the archive and the path the
// record would have had in `targetFolder`; to be followed by RestoreStoppedText.
std::string DescribeFoldedNames(const std::string& archivePath, const std::string& targetFolder,
                                const ArchiveRecord& record);

// Recreates the archive's folders and files, in archive order, below the
// existing folder `targetFolder`; nothing is ever made outside it, and nothing
// through a link, nor over anything that is there. Stops at a damaged record,
// or at one whose name the file system holds as an earlier record's other name
// (it folds letter case), making nothing for it; what came before stays. A
// folder that exists already or cannot be made, or a file that cannot be
// created, throws FileError.
RestoreOutcome RestoreArchive(const std::string& archivePath, const std::string& targetFolder,
                              Gauge& gauge, CopyBuffer& buffer);

}  // namespace kolvex
