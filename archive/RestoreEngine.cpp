#include "archive/RestoreEngine.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "archive/ArchiveFormat.h"
#include "archive/TargetFolder.h"
#include "core/ChecksumFile.h"
#include "core/FileFinisher.h"
#include "core/Folder.h"
#include "core/Text.h"

namespace kolvex {

namespace {

std::string NameFaultText(NameFault fault) {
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
    case NameFault::Colon:
      return "в имени есть двоеточие, недопустимое в именах файлов Windows";
  }
  return {};
}

// What is wrong with the record, added to `fault`.
void AddDamage(Fault& fault, const ArchiveDamage& damage) {
  switch (damage.kind) {
    case ArchiveDamage::ShortHeader:
      fault.Add("до конца архива осталось {} байт, меньше заголовка записи (16 байт)",
                {NumberValue(damage.value)});
      return;
    case ArchiveDamage::NameTooLong:
      fault.Add("длина имени {} байт больше допустимых {}",
                {NumberValue(damage.value), NumberValue(MaxNameLength)});
      return;
    case ArchiveDamage::PastEnd:
      fault.Add("запись выходит за конец архива");
      return;
    case ArchiveDamage::NegativeSize:
      fault.Add("отрицательный размер данных ({})", {NumberValue(damage.value)});
      return;
    case ArchiveDamage::RefusedName:
      fault.Add("недопустимое имя «{}»: " + NameFaultText(damage.fault),
                {TextValue(PrintableName(damage.name))});
      return;
    case ArchiveDamage::RepeatedName:
      fault.Add("файл «{}» уже был в архиве раньше", {TextValue(PrintableName(damage.name))});
      return;
  }
}

// Large enough for the longest head with a block of data behind it, and for
// many small records at once.
constexpr std::size_t kPieceSize = 1 << 17;

// The least a file or a folder takes on a disk, as the restore reckons what
// it has left unflushed.
constexpr std::int64_t kPage = 4096;

// Flushes a restore's many small files together, a group at a time. Each
// flush of the file system waits for the disk to commit, a cost a fast disk
// would pay often were the groups small, while a slow stick must not be left
// much, or a stop waits long for it. So a group grows while its flushes come
// back quickly and shrinks when they take long: what one flush waits for stays
// near a fraction of a second of the device's writing.
class SmallFileGroups {
 public:
  SmallFileGroups(const FolderOnDevice& device, FileFinisher& finisher)
      : device_(device), finisher_(finisher) {}

  // Counts `bytes` written; flushes when the group is full, once the files
  // handed to the finisher are written.
  void Wrote(std::int64_t bytes) {
    unflushed_ += bytes;
    if (unflushed_ < group_) return;
    const auto start = std::chrono::steady_clock::now();
    finisher_.Settle();
    device_.FlushAll();
    const auto took = std::chrono::steady_clock::now() - start;
    if (took < kQuick) {
      group_ = std::min(group_ * 2, kLargest);
    } else if (took > kSlow) {
      group_ = std::max(group_ / 2, WriteBehindWindow);
    }
    unflushed_ = 0;
  }

 private:
  static constexpr auto kQuick = std::chrono::milliseconds(125);
  static constexpr auto kSlow = std::chrono::milliseconds(500);
  static constexpr std::int64_t kLargest = std::int64_t{256} << 20;

  const FolderOnDevice& device_;
  FileFinisher& finisher_;
  std::int64_t group_ = WriteBehindWindow;
  std::int64_t unflushed_ = 0;
};

}  // namespace

RestoreTarget RestoreTargetFor(const std::string& savePath) {
  RestoreTarget target;
  target.saveFolder = FolderPartOf(savePath);
  target.folder = JoinPath(target.saveFolder, WithoutExtension(FileNameOf(savePath)));
  return target;
}

Fault FoldedNamesFault(const std::string& archivePath, const std::string& targetFolder,
                       const ArchiveRecord& record) {
  std::string path = PrintableName(record.name);
  std::replace(path.begin(), path.end(), '\\', PathSeparator);
  return Phrased(
      "В архиве {} есть два имени, которые эта файловая система считает одним (например, "
      "отличающиеся только заглавными и строчными буквами): запись {} (с байта {}), {}, совпала "
      "для неё с записью, восстановленной раньше.",
      {PathValue(archivePath), NumberValue(record.number), NumberValue(record.offset),
       PathValue(JoinPath(targetFolder, path))});
}

Fault DamageFault(const std::string& archivePath, const ArchiveDamage& damage) {
  Fault fault =
      Phrased("Архив {} повреждён: запись {} (с байта {}) — ",
              {PathValue(archivePath), NumberValue(damage.number), NumberValue(damage.offset)});
  AddDamage(fault, damage);
  fault.Add(".");
  return fault;
}

std::string ArchiveChecksumPath(const std::string& archivePath) {
  return archivePath + std::string(ChecksumFileEnding);
}

Fault ArchiveDiffersFault(const std::string& archivePath) {
  return Phrased(
      "Архив {} повреждён: его содержимое отличается от записанного при упаковке в {}. Все "
      "записи восстановлены, но данные в них могут быть неверны.",
      {PathValue(archivePath), PathValue(ArchiveChecksumPath(archivePath))});
}

void ArchiveReader::Seen::Read(std::int64_t at, const char* data, std::size_t n) {
  if (digest == nullptr) return;
  if (at > hashed) {
    gap = true;
    return;
  }
  const std::int64_t end = at + static_cast<std::int64_t>(n);
  if (end <= hashed) return;
  digest->Update(data + (hashed - at), static_cast<std::size_t>(end - hashed));
  hashed = end;
}

ArchiveReader::Pieces::Pieces(const std::string& archivePath, Seen& seen)
    : archive_(File::OpenRead(archivePath)),
      seen_(seen),
      size_(archive_.Size()),
      pieceRoom_(static_cast<std::size_t>(std::clamp<std::int64_t>(size_, 0, kPieceSize))) {
  // Not filled: only bytes read into it are ever looked at.
  piece_.reset(new char[pieceRoom_]);
}

const char* ArchiveReader::Pieces::At(std::int64_t offset, std::size_t n) {
  const std::int64_t pieceEnd = pieceAt_ + static_cast<std::int64_t>(pieceLength_);
  if (offset >= pieceAt_ && offset + static_cast<std::int64_t>(n) <= pieceEnd) {
    return piece_.get() + (offset - pieceAt_);
  }
  // What the piece holds from `offset` on is kept, and the rest read behind it.
  std::size_t kept = 0;
  if (offset >= pieceAt_ && offset < pieceEnd) {
    kept = static_cast<std::size_t>(pieceEnd - offset);
    std::memmove(piece_.get(), piece_.get() + (offset - pieceAt_), kept);
  }
  pieceAt_ = offset;
  const std::int64_t left = std::max<std::int64_t>(size_ - offset, 0);
  const std::size_t wanted =
      std::max(n, static_cast<std::size_t>(std::min<std::int64_t>(left, kPieceSize)));
  // Longer than the buffer only if a stretch longer than a piece is asked for.
  if (wanted > pieceRoom_) {
    std::unique_ptr<char[]> larger(new char[wanted]);
    std::memcpy(larger.get(), piece_.get(), kept);
    piece_ = std::move(larger);
    pieceRoom_ = wanted;
  }
  pieceLength_ = kept + archive_.ReadSomeAt(piece_.get() + kept, wanted - kept,
                                            offset + static_cast<std::int64_t>(kept));
  seen_.Read(offset + static_cast<std::int64_t>(kept), piece_.get() + kept, pieceLength_ - kept);
  return pieceLength_ >= n ? piece_.get() : nullptr;
}

ArchiveReader::ArchiveReader(const std::string& archivePath, NameHash hash)
    : pieces_(archivePath, seen_), records_(pieces_, hash) {}

void ArchiveReader::HashRest(CopyBuffer& buffer) {
  if (seen_.digest == nullptr) return;
  File& archive = pieces_.Archive();
  if (seen_.gap) {
    // Rare (a read that came short): the whole archive once more, in order.
    seen_.digest->Finish();
    seen_.hashed = 0;
    seen_.gap = false;
  }
  const std::int64_t rest = pieces_.Size() - seen_.hashed;
  if (rest <= 0) return;
  archive.Seek(seen_.hashed);
  buffer.digests->Into(seen_.digest);
  SilentGauge quiet;
  std::int64_t done = 0;
  BlockRead(archive, rest, done, buffer, quiet);
  seen_.hashed += rest;
}

const char* ArchiveReader::SmallData(Gauge& gauge) {
  const std::int64_t size = Record().header.DataSize;
  // What BlockCopy does with at most one block, from the piece in hand: no
  // look at the gauge, which stays at 0.
  const char* data = pieces_.At(records_.DataAt(), static_cast<std::size_t>(size));
  if (data == nullptr) pieces_.Archive().FailShort();
  gauge.SetTotal(size);
  gauge.BytesMoved(size);
  gauge.SetDone(0);
  return data;
}

bool ArchiveReader::CopyData(File& target, Gauge& gauge, CopyBuffer& buffer) {
  const std::int64_t size = Record().header.DataSize;
  const std::int64_t dataAt = records_.DataAt();
  std::int64_t done = 0;
  gauge.SetTotal(size);
  pieces_.Archive().Seek(dataAt);
  if (seen_.digest == nullptr)
    return BlockCopy(pieces_.Archive(), target, size, done, buffer, gauge);
  // The piece in hand may hold the data's beginning, hashed already.
  if (dataAt > seen_.hashed) seen_.gap = true;
  buffer.digests->Into(seen_.digest);
  buffer.digests->PassOver(std::clamp<std::int64_t>(seen_.hashed - dataAt, 0, size));
  const bool stopped = BlockCopy(pieces_.Archive(), target, size, done, buffer, gauge);
  if (!seen_.gap) seen_.hashed = std::max(seen_.hashed, dataAt + size);
  return stopped;
}

RestoreOutcome RestoreArchive(const std::string& archivePath, const std::string& targetFolder,
                              Gauge& gauge, CopyBuffer& buffer, Sha256* digest) {
  ArchiveReader reader(archivePath);
  if (digest != nullptr) reader.HashInto(*digest);
  TargetFolder target(targetFolder);
  const FolderOnDevice device(targetFolder);
  FileFinisher finisher(buffer);
  // Each file and folder is counted as the pages it takes at least.
  SmallFileGroups groups(device, finisher);
  bool stopped = false;
  bool folded = false;
  // Makes the record's file or folder; false when its name is taken though no
  // earlier record had it: a file system that folds letter case holds two of
  // the archive's names as one. A name an earlier record had is the error it is.
  const auto made = [&](const auto& make) {
    try {
      make();
      return true;
    } catch (const NameTakenError&) {
      if (reader.NameMetBefore()) throw;
      return false;
    }
  };
  std::string name;
  while (!stopped && reader.Next()) {
    const ArchiveRecord& record = reader.Record();
    AssignRecordPath(name, record.name);
    if (record.header.IsFolder()) {
      folded = !made([&] { target.MakeFolder(name); });
      if (folded) break;
      groups.Wrote(kPage);
    } else {
      std::optional<File> created;
      folded = !made([&] { created.emplace(target.CreateFile(name)); });
      if (folded) break;
      File& file = *created;
      const std::int64_t size = record.header.DataSize;
      // A large file has been written behind and is flushed by itself, which
      // names it should the device fail; a small one goes with its group.
      const bool byItself = device.FlushesFilesOneByOne() || size >= WriteBehindWindow;
      if (size <= BlockSize) {
        finisher.Finish(std::move(file), reader.SmallData(gauge), static_cast<std::size_t>(size),
                        byItself);
      } else {
        // The copy takes the whole buffer.
        finisher.Settle();
        stopped = reader.CopyData(file, gauge, buffer);
        if (byItself) file.Flush();
        finisher.Close(std::move(file));
      }
      if (!byItself) groups.Wrote((size + kPage - 1) / kPage * kPage + kPage);
    }
  }
  finisher.Settle();
  // Also after a stop, at damage or at names folded: what was restored is on the device.
  device.FlushAll();
  if (reader.Damage()) return {RestoreOutcome::Damaged, reader.Damage(), std::nullopt};
  if (folded) return {RestoreOutcome::NamesFolded, std::nullopt, reader.Record()};
  if (stopped) return {RestoreOutcome::Stopped, std::nullopt, std::nullopt};
  reader.HashRest(buffer);
  return {RestoreOutcome::Done, std::nullopt, std::nullopt};
}

}  // namespace kolvex
