#include "archive/RestoreRoom.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "archive/ArchiveFormat.h"
#include "core/File.h"
#include "core/Room.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// A piece holds the heads of many small records at once; a large record's data
// is passed over by reading the next piece where its head is.
constexpr std::size_t kPieceSize = 1 << 16;

// `size` rounded up to whole units of `unit`, no further than a signed 64-bit size goes.
std::int64_t InUnits(std::int64_t size, std::int64_t unit) {
  const std::int64_t units = size / unit + (size % unit != 0 ? 1 : 0);
  return units > std::numeric_limits<std::int64_t>::max() / unit
             ? std::numeric_limits<std::int64_t>::max()
             : units * unit;
}

std::int64_t Added(std::int64_t a, std::int64_t b) {
  return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max()
                                                          : a + b;
}

// The name of the record whose head starts at `offset`, as the restore makes it below `folder`.
std::string RestoredPath(const std::string& archivePath, std::int64_t offset,
                         const std::string& folder) {
  File archive = File::OpenRead(archivePath);
  RecordHeaderBytes bytes{};
  archive.Seek(offset);
  archive.ReadExact(bytes.data(), bytes.size());
  std::string name(static_cast<std::size_t>(DecodeRecordHeader(bytes).NameLength()), '\0');
  archive.ReadExact(name.data(), name.size());
  std::string path = PrintableName(DecodeName(name));
  std::replace(path.begin(), path.end(), '\\', PathSeparator);
  return JoinPath(folder, path);
}

}  // namespace

RestoreSpace WalkRecordHeads(const std::string& archivePath, std::int64_t unit) {
  File archive = File::OpenRead(archivePath);
  const std::int64_t size = archive.SizeAtOpen();
  std::vector<char> piece(kPieceSize);
  std::int64_t pieceAt = 0;
  std::int64_t pieceEnd = 0;
  RestoreSpace space;
  for (std::int64_t at = 0; size - at >= RecordHeaderSize;) {
    if (at + RecordHeaderSize > pieceEnd) {
      pieceAt = at;
      const auto wanted = static_cast<std::size_t>(
          std::min<std::int64_t>(size - at, static_cast<std::int64_t>(kPieceSize)));
      pieceEnd = at + static_cast<std::int64_t>(archive.ReadSomeAt(piece.data(), wanted, at));
      // The archive shrank since it was measured; the restore meets that too.
      if (at + RecordHeaderSize > pieceEnd) break;
    }
    RecordHeaderBytes bytes{};
    std::memcpy(bytes.data(), piece.data() + (at - pieceAt), bytes.size());
    const RecordHeader header = DecodeRecordHeader(bytes);
    // The restore's own checks of a head, in its order: where one fails, it stops.
    if (header.NameLength() > static_cast<std::uint64_t>(MaxNameLength)) break;
    std::int64_t length = RecordHeaderSize + static_cast<std::int64_t>(header.NameLength());
    const std::int64_t left = size - at;
    if (length > left) break;
    if (!header.IsFolder()) {
      if (header.DataSize < 0 || header.DataSize > left - length) break;
      length += header.DataSize;
      space.needed = Added(space.needed, InUnits(header.DataSize, unit));
      if (header.DataSize > space.largestFile) {
        space.largestFile = header.DataSize;
        space.largestAt = at;
      }
    }
    space.needed = Added(space.needed, unit);
    at += length;
  }
  return space;
}

std::optional<Fault> CheckRestoreFits(const std::string& archivePath, const std::string& folder) {
  const std::optional<WriteTarget> target = TargetOf(folder);
  if (!target) return std::nullopt;
  const RestoreSpace space = WalkRecordHeads(archivePath, target->volume.unit);
  const std::optional<std::int64_t>& largest = target->volume.largestFile;
  if (largest && space.largestFile > *largest) {
    return CheckFileSize(*target, RestoredPath(archivePath, space.largestAt, folder),
                         space.largestFile);
  }
  return CheckRoom(*target, space.needed);
}

}  // namespace kolvex
