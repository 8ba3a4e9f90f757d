#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/NameHashSet.h"
#include "archive/RecordReader.h"
#include "core/BlockCopy.h"
#include "core/File.h"
#include "core/Outcome.h"
#include "core/Sha256.h"

namespace kolvex {

// Where a restore puts its files, from the path the save dialog returned: the
// folder holding the save name, and in it a new folder named after the save
// name less its extension (data.old.aiof gives data.old, copy3. gives copy3).
struct RestoreTarget {
  std::string saveFolder;  // "/" or "C:\" at a root
  std::string folder;      // the target folder; the save folder itself when the save
                           // name is only an extension
};
RestoreTarget RestoreTargetFor(const std::string& savePath);

// The refusal when the new folder's name is taken.
inline constexpr const char* FolderExistsText = "Папка с этим именем уже существует";

// What the user is told of the damage: the archive, the record and what is wrong.
Fault DamageFault(const std::string& archivePath, const ArchiveDamage& damage);
// What a restore that met the damage did about it, to follow DamageFault.
inline constexpr const char* RestoreStoppedText =
    "Восстановление остановлено на ней; всё, что было до неё, восстановлено.";

// The archive's checksum file: its path and ".sha256".
std::string ArchiveChecksumPath(const std::string& archivePath);
// Said after a restore of every record when the archive's bytes are not those
// its checksum file recorded when it was packed.
Fault ArchiveDiffersFault(const std::string& archivePath);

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
  // The data of the file record in hand, of at most one block, counted on the
  // gauge as moved; it stays until the next record is read.
  const char* SmallData(Gauge& gauge);
  // Copies the data of the file record in hand, of more than one block, into
  // `target`, with the gauge scaled for this record alone; true when the user
  // stopped the copy.
  bool CopyData(File& target, Gauge& gauge, CopyBuffer& buffer);
  std::int64_t Remaining() const { return records_.Remaining(); }
  bool NameMetBefore() { return records_.NameMetBefore(); }
  // Hashes the archive's bytes into `digest` as they are read, each once and
  // in order; CopyData hands them to the buffer's digests.
  void HashInto(Sha256& digest) { seen_.digest = &digest; }
  // Completes the digest with what reading did not reach, once the records
  // are all read: when they are whole, it holds the whole archive's bytes.
  void HashRest(CopyBuffer& buffer);

 private:
  // How far the archive's bytes have been hashed from the front.
  struct Seen {
    Sha256* digest = nullptr;
    std::int64_t hashed = 0;
    // Bytes were read past what was hashed: the digest is made anew at the end.
    bool gap = false;
    void Read(std::int64_t at, const char* data, std::size_t n);
  };
  // The archive's file, read in large pieces: each piece a buffer's worth, or
  // the whole archive when that is smaller, so that a small restore does not
  // pay for a large buffer.
  class Pieces final : public ArchiveBytes {
   public:
    Pieces(const std::string& archivePath, Seen& seen);

    std::int64_t Size() const override { return size_; }
    // From the piece in hand or a new one.
    const char* At(std::int64_t offset, std::size_t n) override;
    File& Archive() { return archive_; }

   private:
    File archive_;
    Seen& seen_;
    std::int64_t size_ = 0;
    // The piece in hand, from `pieceAt_` on, in a buffer of `pieceRoom_` bytes.
    std::unique_ptr<char[]> piece_;
    std::size_t pieceRoom_ = 0;
    std::int64_t pieceAt_ = 0;
    std::size_t pieceLength_ = 0;
  };

  Seen seen_;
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
Fault FoldedNamesFault(const std::string& archivePath, const std::string& targetFolder,
                       const ArchiveRecord& record);

// Recreates the archive's folders and files, in archive order, below the
// existing folder `targetFolder`; nothing is ever made outside it, and nothing
// through a link, nor over anything that is there. Stops at a damaged record,
// or at one whose name the file system holds as an earlier record's other name
// (it folds letter case), making nothing for it; what came before stays. A
// folder that exists already or cannot be made, or a file that cannot be
// created, throws FileError. With `digest` (and the buffer's digests), the
// archive's bytes are hashed as they are read: at Done it holds the digest of
// the whole archive.
RestoreOutcome RestoreArchive(const std::string& archivePath, const std::string& targetFolder,
                              Gauge& gauge, CopyBuffer& buffer, Sha256* digest = nullptr);

}  // namespace kolvex
