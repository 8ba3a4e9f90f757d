#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "archive/ArchiveFormat.h"
#include "archive/NameHashSet.h"

namespace kolvex {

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

// The bytes of an archive, wherever they are kept: the records are read the
// same from the archive's file (ArchiveReader) as from bytes held in memory.
class ArchiveBytes {
 public:
  virtual ~ArchiveBytes() = default;
  // The archive's length, as taken once.
  virtual std::int64_t Size() const = 0;
  // The n bytes at `offset`, valid until the next call; null when the archive
  // ends sooner (it shrank since its length was taken).
  virtual const char* At(std::int64_t offset, std::size_t n) = 0;
};

// Walks an archive's records front to back, checking each header and name
// before it is handed out, without looking at the data. A file record whose
// name an earlier file record had is damage: restored, it would replace that
// file. Folder records may repeat a name; each name is kept to tell whether a
// record's name was met before.
class RecordReader {
 public:
  // `hash` stands in for the hash of the names only where a test needs hashes
  // that are equal.
  explicit RecordReader(ArchiveBytes& bytes, NameHash hash = HashOfName);

  // Reads the next record's header and name. False at the archive's exact end,
  // and at a damaged record, which Damage() then describes.
  bool Next();
  const ArchiveRecord& Record() const { return record_; }
  const std::optional<ArchiveDamage>& Damage() const { return damage_; }
  // Bytes that the records read so far do not take up.
  std::int64_t Remaining() const { return size_ - next_; }
  // Where the data of the file record in hand start.
  std::int64_t DataAt() const { return next_ - record_.header.DataSize; }
  // Whether an earlier record, file or folder, had the name of the record in
  // hand, "/" and "\" alike.
  bool NameMetBefore();

 private:
  bool Damaged(ArchiveDamage::Kind kind, std::int64_t value);

  ArchiveBytes& bytes_;
  std::int64_t size_ = 0;
  std::int64_t next_ = 0;  // where the next record starts
  ArchiveRecord record_;
  std::string nameBytes_;
  std::optional<ArchiveDamage> damage_;
  // The name in hand as a key of the sets below: "/" and "\" alike, no
  // doubled or trailing ones; in key_ when it differs from the name.
  std::string_view Key();
  // The file records' and the folder records' names so far, as keys.
  NameHashSet fileNames_;
  NameHashSet folderNames_;
  bool folderAgain_ = false;  // the folder record in hand repeats an earlier one
  std::string key_;
};

}  // namespace kolvex
