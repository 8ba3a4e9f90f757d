/*
 * Walks the archive one record at a time and hands out a record only once its header and name have
 * passed every check. Next() measures the claimed lengths against the bytes left, copies the name,
 * checks it and enters its key in the set of file or folder names. The first damage is kept, and
 * each later call then returns false. NameMetBefore() works on the name and sets as the last
 * successful Next() left them.
 */
#include "archive/RecordReader.h"

#include <cstring>

#include "core/Cp1251.h"

namespace kolvex {

namespace {

// A name as the file system reads it: "/" and "\" alike, doubled and trailing ones dropped.
void SameFileKey(std::string_view name, std::string& key) {
  key.clear();
  for (char c : name) {
    const bool separator = c == '\\' || c == '/';
    // Drops leading separators too, as the key is still empty: "/a//b/" gives "a\b" once the last
    // one is popped below.
    if (separator && (key.empty() || key.back() == '\\')) continue;
    key += separator ? '\\' : c;
  }
  if (!key.empty() && key.back() == '\\') key.pop_back();
}

// Whether SameFileKey would give the name back unchanged, as it does for
// every name a pack writes.
bool IsOwnKey(std::string_view name) {
  // The name must not be empty, for front() and back() need a character.
  return name.find('/') == std::string_view::npos && name.find("\\\\") == std::string_view::npos &&
         name.front() != '\\' && name.back() != '\\';
}

}  // namespace

RecordReader::RecordReader(ArchiveBytes& bytes, NameHash hash)
    : bytes_(bytes), size_(bytes.Size()), fileNames_(hash), folderNames_(hash) {
  nameBytes_.reserve(static_cast<std::size_t>(MaxNameLength));
}

bool RecordReader::Damaged(ArchiveDamage::Kind kind, std::int64_t value) {
  damage_ = ArchiveDamage{kind, record_.number, record_.offset, value, {}, {}};
  return false;
}

bool RecordReader::Next() {
  if (damage_ || Remaining() <= 0) return false;
  record_.number += 1;
  record_.offset = next_;
  const std::int64_t left = Remaining();
  if (left < RecordHeaderSize) return Damaged(ArchiveDamage::ShortHeader, left);
  RecordHeaderBytes bytes{};
  // A read that comes short of what the length promised: the archive shrank meanwhile.
  const char* head = bytes_.At(next_, bytes.size());
  if (head == nullptr) return Damaged(ArchiveDamage::PastEnd, 0);
  std::memcpy(bytes.data(), head, bytes.size());
  const RecordHeader header = DecodeRecordHeader(bytes);
  if (header.NameLength() > static_cast<std::uint64_t>(MaxNameLength)) {
    return Damaged(ArchiveDamage::NameTooLong, static_cast<std::int64_t>(header.NameLength()));
  }
  const auto nameLength = static_cast<std::int64_t>(header.NameLength());
  std::int64_t length = RecordHeaderSize + nameLength;
  if (length > left) return Damaged(ArchiveDamage::PastEnd, 0);
  if (!header.IsFolder()) {
    if (header.DataSize < 0) return Damaged(ArchiveDamage::NegativeSize, header.DataSize);
    // Subtracting keeps a huge DataSize from overflowing the sum: with 100 bytes left and a 4-byte
    // name, length is 20 and at most 80 data bytes pass.
    if (header.DataSize > left - length) return Damaged(ArchiveDamage::PastEnd, 0);
    length += header.DataSize;
  }
  const char* name = bytes_.At(next_ + RecordHeaderSize, static_cast<std::size_t>(nameLength));
  if (name == nullptr) return Damaged(ArchiveDamage::PastEnd, 0);
  // Copied because the pointer from At() holds only until the next call, while Key() needs the
  // name after the data are read.
  nameBytes_.assign(name, static_cast<std::size_t>(nameLength));
  if (std::optional<NameFault> fault = CheckRecordName(nameBytes_)) {
    Damaged(ArchiveDamage::RefusedName, 0);
    damage_->name = DecodeName(nameBytes_);
    damage_->fault = *fault;
    return false;
  }
  if (header.IsFolder()) {
    // Noted now, since once added the folder's own name would look like an earlier one.
    folderAgain_ = !folderNames_.Add(Key());
  } else if (!fileNames_.Add(Key())) {
    Damaged(ArchiveDamage::RepeatedName, 0);
    damage_->name = DecodeName(nameBytes_);
    return false;
  }
  record_.header = header;
  record_.name.clear();
  AppendFromCp1251(record_.name, nameBytes_);
  // Passes over the data unread; DataAt() counts back from here.
  next_ += length;
  return true;
}

std::string_view RecordReader::Key() {
  if (IsOwnKey(nameBytes_)) return nameBytes_;
  SameFileKey(nameBytes_, key_);
  return key_;
}

bool RecordReader::NameMetBefore() {
  if (record_.header.IsFolder()) return folderAgain_ || fileNames_.Contains(Key());
  // A repeated file name already ended Next() as damage, so only folders are left to ask.
  return folderNames_.Contains(Key());
}

}  // namespace kolvex
