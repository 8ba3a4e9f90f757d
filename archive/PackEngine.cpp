#include "archive/PackEngine.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "archive/ArchiveFormat.h"
#include "archive/ItemList.h"
#include "core/File.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// One look at a path, following links, as the existence tests do.
struct Probe {
  enum Kind { Nothing, File, Folder, TooLong } kind = Nothing;
  std::pair<dev_t, ino_t> id{};
  std::int64_t size = 0;
};

Probe ProbePath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    return {errno == ENAMETOOLONG ? Probe::TooLong : Probe::Nothing};
  }
  if (S_ISREG(st.st_mode)) return {Probe::File, {}, st.st_size};
  if (S_ISDIR(st.st_mode)) return {Probe::Folder, {st.st_dev, st.st_ino}};
  return {};
}

std::string NameRefusal(const std::string& path, std::optional<NameFault> fault) {
  const std::string quoted = "«" + path + "»";
  if (fault == NameFault::Drive) {
    return "Архив не создан: имя " + quoted +
           " начинается с буквы и двоеточия, как имя диска, и из архива не восстановится. "
           "Переименуйте его.";
  }
  if (fault == NameFault::Empty) return "Архив не создан: у папки " + quoted + " нет имени.";
  return "Архив не создан: имя " + quoted + " нельзя сохранить в архиве.";
}

// Builds the entry list; stops at the first path whose name the archive cannot carry.
class Lister {
 public:
  Lister(EntryList& list, const FolderLister& listFolder) : list_(list), listFolder_(listFolder) {}

  bool AddItem(const std::string& item) {
    std::string path = NormalizeItemPath(item);
    Probe probe = ProbePath(path);
    if (probe.kind == Probe::Nothing) return true;
    // The name base: the item's folder, up to and including its last "/".
    base_ = path.rfind('/') + 1;
    if (!Add(path, probe, true)) return false;
    return probe.kind != Probe::Folder || AddTree(path, probe);
  }

 private:
  bool AddTree(const std::string& top, const Probe& probe) {
    std::set<std::pair<dev_t, ino_t>> listed{probe.id};
    std::vector<std::string> stack;
    stack.reserve(100);
    std::string current = top;
    for (;;) {
      for (const std::string& name : listFolder_(current)) {
        std::string path = current + "/" + name;
        Probe found = ProbePath(path);
        if (found.kind == Probe::Nothing) continue;
        if (!Add(path, found, false)) return false;
        if (found.kind == Probe::Folder && listed.insert(found.id).second) stack.push_back(path);
      }
      if (stack.empty()) return true;
      current = std::move(stack.back());
      stack.pop_back();
    }
  }

  bool Add(const std::string& path, const Probe& probe, bool dropped) {
    if (probe.kind == Probe::TooLong) {
      return Refuse("Архив не создан: путь «" + path + "» слишком длинный для системы.");
    }
    std::string_view relative = std::string_view(path).substr(base_);
    if (relative.find('\\') != std::string_view::npos) {
      return Refuse("Архив не создан: в имени «" + path +
                    "» есть знак «\\», которым архив разделяет папки, и оно вернулось бы "
                    "из архива иначе. Переименуйте его.");
    }
    std::string name = EncodeName(relative);
    if (static_cast<std::int64_t>(name.size()) > MaxNameLength) {
      return Refuse("Архив не создан: имя «" + path + "» длиннее " + std::to_string(MaxNameLength) +
                    " знаков, больше архив не хранит.");
    }
    if (std::optional<NameFault> fault = CheckRecordName(name)) {
      return Refuse(NameRefusal(path, fault));
    }
    EntryKind kind = probe.kind == Probe::File ? EntryKind::File : EntryKind::Folder;
    list_.entries.push_back({path, kind, dropped, std::move(name), probe.size});
    return true;
  }

  bool Refuse(std::string why) {
    list_.entries.clear();
    list_.refusal = std::move(why);
    return false;
  }

  EntryList& list_;
  const FolderLister& listFolder_;
  std::size_t base_ = 0;
};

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

  void Flush() {
    archive_.WriteAll(buffer_.Data(), gathered_);
    gathered_ = 0;
  }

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

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

EntryList BuildEntryList(const std::vector<std::string>& items, const FolderLister& lister) {
  EntryList list;
  list.entries.reserve(1000);
  Lister builder(list, lister);
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (!builder.AddItem(*item)) break;
  }
  return list;
}

std::string ArchivePathFor(const std::string& savePath) {
  return FileNameOf(savePath).find('.') == std::string::npos ? savePath + ".aiof" : savePath;
}

bool WriteArchive(const std::vector<PackEntry>& entries, const std::string& archivePath,
                  Gauge& gauge, CopyBuffer& buffer) {
  File archive = File::CreateNew(archivePath);
  RecordWriter writer(archive, buffer);
  std::int64_t lastFileSize = 0;
  bool stopped = false;
  try {
    for (const PackEntry& entry : entries) {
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
    // The records gathered before the failure go into the archive, as they
    // would had each been written at once; the failure is the one to report.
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
