#include "archive/PackEngine.h"

#include <cstring>
#include <thread>
#include <utility>

#include "archive/ArchiveFormat.h"
#include "archive/FileOpener.h"
#include "core/File.h"
#include "core/Folder.h"
#include "core/PieceWriter.h"
#include "core/Text.h"
#include "core/Unfinished.h"

namespace kolvex {

namespace {

// Gathers record heads, and the bytes of files of at most one block, in the
// copy buffer and writes them to the archive in large pieces (PieceWriter): a
// tree of many small files then costs one read per file, not a write and a
// copy. What is gathered is written before a larger file's bytes, which
// BlockCopy moves through the same buffer, and at the end.
//
// The pieces are written on a thread of their own only where a third core is:
// the opener's thread and this one keep two cores busy already, and on two
// cores a third thread only takes turns with them (a tree of 12,000 small
// files packed 15 % slower with it on a two-core machine).
class RecordWriter {
 public:
  RecordWriter(File& archive, CopyBuffer& buffer)
      : pieces_(archive, buffer, std::thread::hardware_concurrency() > 2) {}

  // A head whose name is `folder`, "\" and `own`, or `own` alone for an item.
  void Head(const RecordHeader& header, std::string_view folder, std::string_view own) {
    const std::size_t length = HeadLength(header);
    Put(Room(length), header, folder, own);
    gathered_ += length;
  }

  // The whole of a file of at most one block; a file that ends sooner throws,
  // and none of its bytes are kept.
  void Data(File& source, std::int64_t size) {
    const auto n = static_cast<std::size_t>(size);
    source.ReadExact(Room(n), n);
    gathered_ += n;
  }

  // A file of at most one block, its head and its bytes, when it has `header`'s
  // size still; false when it holds more or fewer bytes now, and nothing of it
  // is kept.
  bool Record(const RecordHeader& header, std::string_view folder, std::string_view own,
              File& source) {
    const std::size_t length = HeadLength(header);
    const auto n = static_cast<std::size_t>(header.DataSize);
    char* at = Room(length + n + 1);
    if (!source.ReadIfSize(at + length, n)) return false;
    Put(at, header, folder, own);
    gathered_ += length + n;
    return true;
  }

  // Writes what was gathered, and waits until it is written and hashed: the
  // buffer is free then for a large file's copy.
  void Flush() {
    Pass();
    pieces_.Settle();
  }

 private:
  static std::size_t HeadLength(const RecordHeader& header) {
    return static_cast<std::size_t>(RecordHeaderSize) + header.NameLength();
  }

  static void Put(char* at, const RecordHeader& header, std::string_view folder,
                  std::string_view own) {
    const RecordHeaderBytes bytes = EncodeRecordHeader(header);
    std::memcpy(at, bytes.data(), bytes.size());
    at += bytes.size();
    if (!folder.empty()) {
      std::memcpy(at, folder.data(), folder.size());
      at[folder.size()] = '\\';
      at += folder.size() + 1;
    }
    std::memcpy(at, own.data(), own.size());
  }

  // What was gathered is given up as it is handed over: after a write that
  // failed part way, writing it again would repeat the bytes that went out.
  void Pass() {
    if (gathered_ > 0) pieces_.Write(std::exchange(gathered_, 0));
  }

  // A head (at most RecordHeaderSize + MaxNameLength bytes), with one block and
  // a byte more, always fits in an emptied piece.
  char* Room(std::size_t n) {
    if (gathered_ + n > pieces_.Room()) Pass();
    return pieces_.Piece() + gathered_;
  }

  PieceWriter pieces_;
  std::size_t gathered_ = 0;
};

}  // namespace

std::string ArchivePathFor(const std::string& savePath) {
  return FileNameOf(savePath).find('.') == std::string::npos ? savePath + ".aiof" : savePath;
}

namespace {

// The record name of the folder whose entries are being written; a folder's
// entries come together.
class FolderInHand {
 public:
  // Empty for the items, which are named by their own names alone.
  const std::string& Name() const { return name_; }

  void MoveTo(const EntryList& list, const PackEntry& entry) {
    if (entry.dropped) {
      name_.clear();
      return;
    }
    if (entry.holder == holder_ && !name_.empty()) return;
    holder_ = entry.holder;
    name_ = list.Name(holder_);
  }

 private:
  std::uint64_t holder_ = 0;
  std::string name_;
};

}  // namespace

PackResult WriteArchive(const EntryList& list, const std::string& archivePath, Gauge& gauge,
                        CopyBuffer& buffer, StopLooks looks, Sha256* digest) {
  if (digest != nullptr) buffer.digests->Into(digest);
  // First, so that a thread the system cannot start leaves no empty archive.
  FileOpener opener(list);
  const FolderOnDevice archiveFolder(FolderPartOf(archivePath));
  File archive = File::CreateNew(archivePath);
  PackResult result;
  // Whether the archive ends on a record's border with records missing, which
  // nothing in it shows.
  bool unfinished = false;
  try {
    RecordWriter writer(archive, buffer);
    FolderInHand folder;
    std::int64_t lastFileSize = 0;
    for (auto entry = list.entries.begin(); entry != list.entries.end(); ++entry) {
      if (looks == StopLooks::AlsoBetweenRecords && gauge.StopRequested()) {
        result.stopped = unfinished = true;
        break;
      }
      folder.MoveTo(list, *entry);
      const std::string_view own = list.OwnName(*entry);
      const std::int64_t nameLength =
          static_cast<std::int64_t>(own.size()) +
          (entry->dropped ? 0 : static_cast<std::int64_t>(folder.Name().size()) + 1);
      if (entry->kind == EntryKind::Folder) {
        writer.Head(FolderRecordHeader(nameLength, lastFileSize), folder.Name(), own);
        continue;
      }
      File& source = opener.Next();
      lastFileSize = source.SizeAtOpen();
      // A small file is taken whole if it still has the size it was seen at;
      // one whose size changed meanwhile is measured again and taken at its
      // new size.
      const bool whole =
          lastFileSize <= BlockSize &&
          writer.Record(FileRecordHeader(nameLength, lastFileSize), folder.Name(), own, source);
      if (!whole && lastFileSize <= BlockSize) {
        lastFileSize = source.Size();
        source.Seek(0);
      }
      if (!whole) writer.Head(FileRecordHeader(nameLength, lastFileSize), folder.Name(), own);
      gauge.SetTotal(lastFileSize);
      if (lastFileSize <= BlockSize) {
        // What BlockCopy does with at most one block: no look at the gauge,
        // which stays at 0.
        if (!whole) writer.Data(source, lastFileSize);
        gauge.BytesMoved(lastFileSize);
        gauge.SetDone(0);
        continue;
      }
      writer.Flush();
      std::int64_t done = 0;
      if (BlockCopy(source, archive, lastFileSize, done, buffer, gauge)) {
        result.stopped = true;
        // A stop in the file's last full block still writes the rest of it:
        // the record is whole then, and only a record after it shows nothing.
        const bool whole = lastFileSize - done <= BlockSize;
        unfinished = whole && entry + 1 != list.entries.end();
        break;
      }
    }
    writer.Flush();
    // Also after a stop: what stays is on the device when the pack ends.
    if (!unfinished) archive.Flush();
    archive.Close();
  } catch (const FileError& error) {
    DiscardUnfinished(archive, archiveFolder, error, UnfinishedArchiveText);
  }
  if (unfinished) {
    result.removed = RemoveUnfinished(archivePath, archiveFolder, UnfinishedArchiveText);
  } else {
    archiveFolder.FlushNames();
  }
  return result;
}

}  // namespace kolvex
