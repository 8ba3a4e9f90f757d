#include "archive/RestoreEngine.h"

#include "archive/TargetFolder.h"
#include "core/Text.h"

namespace kolvex {

namespace {

std::string FaultText(NameFault fault) {
  switch (fault) {
    case NameFault::Empty:
      return "пустое имя";
    case NameFault::Absolute:
      return "имя начинается с косой черты";
    case NameFault::Drive:
      return "имя начинается с буквы диска";
    case NameFault::DotComponent:
      return "в имени есть часть «.» или «..»";
    case NameFault::NulByte:
      return "в имени есть нулевой байт";
  }
  return {};
}

std::string DamageText(const ArchiveDamage& damage) {
  switch (damage.kind) {
    case ArchiveDamage::ShortHeader:
      return "до конца архива осталось " + std::to_string(damage.value) +
             " байт, меньше заголовка записи (16 байт)";
    case ArchiveDamage::NameTooLong:
      return "длина имени " + std::to_string(damage.value) + " байт больше допустимых " +
             std::to_string(MaxNameLength);
    case ArchiveDamage::PastEnd:
      return "запись выходит за конец архива";
    case ArchiveDamage::NegativeSize:
      return "отрицательный размер данных (" + std::to_string(damage.value) + ")";
    case ArchiveDamage::RefusedName:
      return "недопустимое имя «" + PrintableName(damage.name) + "»: " + FaultText(damage.fault);
    case ArchiveDamage::RepeatedName:
      return "файл «" + PrintableName(damage.name) + "» уже был в архиве раньше";
  }
  return {};
}

// A name as the file system reads it: "/" and "\" alike, doubled and trailing ones dropped.
std::string SameFileKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char c : name) {
    const bool separator = c == '\\' || c == '/';
    if (separator && (key.empty() || key.back() == '\\')) continue;
    key += separator ? '\\' : c;
  }
  if (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

}  // namespace

RestoreTarget RestoreTargetFor(const std::string& savePath) {
  RestoreTarget target;
  std::size_t slash = savePath.rfind('/');
  if (slash == std::string::npos) {
    target.saveFolder = ".";
  } else {
    target.saveFolder = slash == 0 ? "/" : savePath.substr(0, slash);
  }
  target.saveName = FileNameOf(savePath);
  target.folderName = WithoutExtension(target.saveName);
  target.folder = target.saveFolder;
  if (target.folder.back() != '/') target.folder += '/';
  target.folder += target.folderName;
  return target;
}

std::string DescribeDamage(const std::string& archivePath, const ArchiveDamage& damage) {
  return "Архив «" + archivePath + "» повреждён: запись " + std::to_string(damage.number) +
         " (с байта " + std::to_string(damage.offset) + ") — " + DamageText(damage) + ".";
}

ArchiveReader::ArchiveReader(const std::string& archivePath)
    : archive_(File::OpenRead(archivePath)), size_(archive_.Size()) {
  nameBytes_.reserve(static_cast<std::size_t>(MaxNameLength));
}

bool ArchiveReader::Damaged(ArchiveDamage::Kind kind, std::int64_t value) {
  damage_ = ArchiveDamage{kind, record_.number, record_.offset, value, {}, {}};
  return false;
}

bool ArchiveReader::Next() {
  if (damage_ || Remaining() <= 0) return false;
  if (!positioned_) archive_.Seek(next_);
  positioned_ = true;
  record_.number += 1;
  record_.offset = next_;
  const std::int64_t left = Remaining();
  if (left < RecordHeaderSize) return Damaged(ArchiveDamage::ShortHeader, left);
  RecordHeaderBytes bytes{};
  // A read that comes short of what the length promised: the archive shrank meanwhile.
  if (archive_.ReadSome(bytes.data(), bytes.size()) != bytes.size()) {
    return Damaged(ArchiveDamage::PastEnd, 0);
  }
  const RecordHeader header = DecodeRecordHeader(bytes);
  if (header.NameLength() > static_cast<std::uint64_t>(MaxNameLength)) {
    return Damaged(ArchiveDamage::NameTooLong, static_cast<std::int64_t>(header.NameLength()));
  }
  const auto nameLength = static_cast<std::int64_t>(header.NameLength());
  std::int64_t length = RecordHeaderSize + nameLength;
  if (length > left) return Damaged(ArchiveDamage::PastEnd, 0);
  if (!header.IsFolder()) {
    if (header.DataSize < 0) return Damaged(ArchiveDamage::NegativeSize, header.DataSize);
    if (header.DataSize > left - length) return Damaged(ArchiveDamage::PastEnd, 0);
    length += header.DataSize;
  }
  nameBytes_.resize(static_cast<std::size_t>(nameLength));
  if (archive_.ReadSome(nameBytes_.data(), nameBytes_.size()) != nameBytes_.size()) {
    return Damaged(ArchiveDamage::PastEnd, 0);
  }
  if (std::optional<NameFault> fault = CheckRecordName(nameBytes_)) {
    Damaged(ArchiveDamage::RefusedName, 0);
    damage_->name = DecodeName(nameBytes_);
    damage_->fault = *fault;
    return false;
  }
  if (!header.IsFolder() && !fileNames_.insert(SameFileKey(nameBytes_)).second) {
    Damaged(ArchiveDamage::RepeatedName, 0);
    damage_->name = DecodeName(nameBytes_);
    return false;
  }
  record_.header = header;
  record_.name = DecodeName(nameBytes_);
  next_ += length;
  positioned_ = header.IsFolder() || header.DataSize == 0;
  return true;
}

bool ArchiveReader::CopyData(File& target, Gauge& gauge, CopyBuffer& buffer) {
  const std::int64_t size = record_.header.DataSize;
  std::int32_t progress = 0;
  const std::int32_t step = ScaleGauge(gauge, size);
  const bool stopped = BlockCopy(archive_, target, size, step, progress, buffer, gauge);
  positioned_ = !stopped;
  return stopped;
}

RestoreOutcome RestoreArchive(const std::string& archivePath, const std::string& targetFolder,
                              Gauge& gauge, CopyBuffer& buffer) {
  ArchiveReader reader(archivePath);
  TargetFolder target(targetFolder);
  bool stopped = false;
  while (!stopped && reader.Next()) {
    const ArchiveRecord& record = reader.Record();
    const std::string name = LocalPathOf(record.name);
    if (record.header.IsFolder()) {
      target.MakeFolder(name);
      continue;
    }
    File file = target.CreateFile(name);
    stopped = reader.CopyData(file, gauge, buffer);
    file.Close();
  }
  if (reader.Damage()) return {RestoreOutcome::Damaged, reader.Damage()};
  return {stopped ? RestoreOutcome::Stopped : RestoreOutcome::Done, std::nullopt};
}

}  // namespace kolvex
