#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "archive/ArchiveFormat.h"
#include "archive/NameHashSet.h"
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

// One record as the reader found it.
struct ArchiveRecord {
  std::int64_t number = 0;  // from 1
  std::int64_t offset = 0;  // where its header starts
  RecordHeader header;
  std::string name;  // decoded to UTF-8, "\" between the parts
};

// Why the reader stopped before the archive's end.
struct ArchiveDamage {
  enum Kind {
    ShortHeader,   // fewer than 16 bytes left for the next header
    NameTooLong,   // more than MaxNameLength
    PastEnd,       // the name or the data reach past the archive's end
    NegativeSize,  // a file record's DataSize below 0
    RefusedName,   // a name that could reach outside the target folder
    RepeatedName,  // a file record naming a file an earlier record gave
  };
  Kind kind = ShortHeader;
  std::int64_t number = 0;  // the damaged record, from 1
  std::int64_t offset = 0;  // where it starts
  std::int64_t value = 0;   // bytes left, the name length or the size, by kind
  std::string name;         // RefusedName, RepeatedName: the name as read
  NameFault fault = NameFault::Empty;
};

// The refusal when the new folder's name is taken.
inline constexpr const char* FolderExistsText = "Папка с этим именем уже существует";

// A message for the user, in Russian, naming the archive, the record and what is wrong.
std::string DescribeDamage(const std::string& archivePath, const ArchiveDamage& damage);
// What a restore that met the damage did about it, to follow DescribeDamage.
inline constexpr const char* RestoreStoppedText =
    "Восстановление остановлено на ней; всё, что было до неё, восстановлено.";

// Walks an archive's records front to back, checking each header and name
// before it is handed out. The archive is read in large pieces; data the
// caller does not copy is skipped. A file record whose name an earlier file
// record had is damage: restored, it would replace that file. Folder records
// may repeat a name; each name is kept to tell whether a record's name was met
// before.
class ArchiveReader {
 public:
  // `hash` stands in for the hash of the names only where a test needs hashes
  // that are equal.
  explicit ArchiveReader(const std::string& archivePath, NameHash hash = HashOfName);

  // Reads the next record's header and name. False at the archive's exact end,
  // and at a damaged record, which Damage() then describes.
  bool Next();
  const ArchiveRecord& Record() const { return record_; }
  const std::optional<ArchiveDamage>& Damage() const { return damage_; }
  // Copies the data of the file record in hand into `target`, with the gauge
  // scaled for this record alone; true when the user stopped the copy.
  bool CopyData(File& target, Gauge& gauge, CopyBuffer& buffer);
  // Bytes that the records read so far do not take up.
  std::int64_t Remaining() const { return size_ - next_; }
  // Whether an earlier record, file or folder, had the name of the record in
  // hand, "/" and "\" alike.
  bool NameMetBefore();

 private:
  bool Damaged(ArchiveDamage::Kind kind, std::int64_t value);
  // The n archive bytes at `offset`, from the piece in hand or a new one; null
  // when the archive ends sooner (it shrank since its length was taken). Valid
  // until the next call.
  const char* Bytes(std::int64_t offset, std::size_t n);

  File archive_;
  std::int64_t size_ = 0;
  std::int64_t next_ = 0;  // where the next record starts
  ArchiveRecord record_;
  std::string nameBytes_;
  std::optional<ArchiveDamage> damage_;
  // The piece of the archive in hand, from `pieceAt_` on, in a buffer of
  // `pieceRoom_` bytes: a piece's size, or the whole archive when that is
  // smaller, so that a small restore does not pay for a large buffer.
  std::unique_ptr<char[]> piece_;
  std::size_t pieceRoom_ = 0;
  std::int64_t pieceAt_ = 0;
  std::size_t pieceLength_ = 0;
  // The name in hand as a key of the sets below: "/" and "\" alike, no
  // doubled or trailing ones; in key_ when it differs from the name.
  std::string_view Key();
  // The file records' and the folder records' names so far, as keys.
  NameHashSet fileNames_;
  NameHashSet folderNames_;
  bool folderAgain_ = false;  // the folder record in hand repeats an earlier one
  std::string key_;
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
