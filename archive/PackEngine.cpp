#include "archive/PackEngine.h"

#include <cstring>
#include <utility>

#include "archive/ArchiveFormat.h"
#include "core/File.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// Gathers record heads, and the bytes of files of at most one block, in the
// copy buffer and writes them to the archive in large pieces: a tree of many
// small files then costs one read per file, not a write and a copy. What is
// gathered is written before a larger file's bytes, which BlockCopy moves
// through the same buffer, and at the end.
class RecordWriter {
 public:
  RecordWriter(File& archive, CopyBuffer& buffer) : archive_(archive), buffer_(buffer) {}

  void Head(const RecordHeader& header, const std::string& name) {
    const RecordHeaderBytes bytes = EncodeRecordHeader(header);
    char* at = Room(bytes.size() + name.size());
    std::memcpy(at, bytes.data(), bytes.size());
    std::memcpy(at + bytes.size(), name.data(), name.size());
    gathered_ += bytes.size() + name.size();
  }

  // The whole of a file of at most one block; a file that ends sooner throws,
  // and none of its bytes are kept.
  void Data(File& source, std::int64_t size) {
    const auto n = static_cast<std::size_t>(size);
    source.ReadExact(Room(n), n);
    gathered_ += n;
  }

  // What was gathered is given up before it is written: after a write that
  // failed part way, writing it again would repeat the bytes that went out.
  void Flush() { archive_.WriteAll(buffer_.Data(), std::exchange(gathered_, 0)); }

 private:
  // A head (at most RecordHeaderSize + MaxNameLength bytes) or one block
  // always fits in an emptied buffer.
  char* Room(std::size_t n) {
    if (gathered_ + n > buffer_.Size()) Flush();
    return buffer_.Data() + gathered_;
  }

  File& archive_;
  CopyBuffer& buffer_;
  std::size_t gathered_ = 0;
};

}  // namespace

std::string ArchivePathFor(const std::string& savePath) {
  return FileNameOf(savePath).find('.') == std::string::npos ? savePath + ".aiof" : savePath;
}

bool WriteArchive(const std::vector<PackEntry>& entries, const std::string& archivePath,
                  Gauge& gauge, CopyBuffer& buffer, StopLooks looks) {
  File archive = File::CreateNew(archivePath);
  RecordWriter writer(archive, buffer);
  std::int64_t lastFileSize = 0;
  bool stopped = false;
  try {
    for (const PackEntry& entry : entries) {
      if (looks == StopLooks::AlsoBetweenRecords && gauge.StopRequested()) {
        stopped = true;
        break;
      }
      auto nameLength = static_cast<std::int64_t>(entry.name.size());
      if (entry.kind == EntryKind::Folder) {
        writer.Head(FolderRecordHeader(nameLength, lastFileSize), entry.name);
        continue;
      }
      File source = File::OpenRead(entry.path);
      lastFileSize = source.SizeAtOpen();
      writer.Head(FileRecordHeader(nameLength, lastFileSize), entry.name);
      std::int32_t step = ScaleGauge(gauge, lastFileSize);
      if (lastFileSize <= BlockSize) {
        // What BlockCopy does with at most one block: no look at the gauge,
        // which stays at 0.
        writer.Data(source, lastFileSize);
        gauge.BytesMoved(lastFileSize);
        gauge.SetProgress(0);
        continue;
      }
      writer.Flush();
      std::int32_t progress = 0;
      stopped = BlockCopy(source, archive, lastFileSize, step, progress, buffer, gauge);
      if (stopped) break;
    }
    writer.Flush();
  } catch (const FileError&) {
    // The records gathered before a failed read go into the archive, as they
    // would had each been written at once; after a failed write nothing is
    // left gathered. The failure is the one to report.
    try {
      writer.Flush();
    } catch (const FileError&) {
    }
    throw;
  }
  archive.Close();
  return stopped;
}

}  // namespace kolvex
