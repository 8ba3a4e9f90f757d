// The archive reader and the whole restore, on any bytes as an archive.
//
// A reader-only pass (the one the listing makes) says what the archive holds;
// a model then says what a restore of those records must leave, record by
// record, as the rules have it: folders before what they hold, nothing made
// twice, no file written over one this restore made, nothing outside the
// target folder. The real restore must leave exactly that, and stop where
// the model stops. The reader of the archive's file must read as the reader
// of the same bytes held in memory, which the archive target fuzzes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "archive/RestoreEngine.h"
#include "fuzz/ArchiveInMemory.h"
#include "fuzz/Sandbox.h"
#include "testkit/FileTree.h"

namespace {

using kolvex::fuzz::Broken;

struct Listed {
  std::int64_t number = 0;
  bool folder = false;
  std::string path;  // relative to the target, as the system would take it
  std::string data;
};

struct Listing {
  std::vector<Listed> records;
  std::optional<std::int64_t> damagedAt;
};

bool Same(const kolvex::ArchiveRecord& a, const kolvex::ArchiveRecord& b) {
  return a.number == b.number && a.offset == b.offset && a.header.DataSize == b.header.DataSize &&
         a.header.NameAndKind == b.header.NameAndKind && a.name == b.name;
}

bool Same(const std::optional<kolvex::ArchiveDamage>& a,
          const std::optional<kolvex::ArchiveDamage>& b) {
  return a.has_value() == b.has_value() &&
         (!a || (a->kind == b->kind && a->number == b->number && a->offset == b->offset &&
                 a->value == b->value && a->name == b->name && a->fault == b->fault));
}

Listing ReadOnlyPass(const std::string& archive, std::string_view bytes) {
  Listing listing;
  kolvex::ArchiveReader reader(archive);
  // The same bytes from memory, as the in-memory target reads them, must read alike.
  kolvex::fuzz::ArchiveInMemory inMemory(bytes);
  kolvex::RecordReader fromMemory(inMemory);
  for (;;) {
    const bool next = reader.Next();
    if (fromMemory.Next() != next || (next && !Same(reader.Record(), fromMemory.Record()))) {
      Broken("the archive's file and its bytes in memory read otherwise",
             "at record " + std::to_string(reader.Record().number));
    }
    if (!next) break;
    const kolvex::ArchiveRecord& record = reader.Record();
    Listed listed{record.number, record.header.IsFolder(), kolvex::RecordPathOf(record.name), {}};
    if (!listed.folder) {
      const auto start =
          static_cast<std::size_t>(record.offset + kolvex::RecordHeaderSize +
                                   static_cast<std::int64_t>(record.header.NameLength()));
      const auto size = static_cast<std::size_t>(record.header.DataSize);
      if (start + size > bytes.size()) {
        Broken("the reader handed out a record past the archive's end");
      }
      listed.data = std::string(bytes.substr(start, size));
    }
    if (listed.number != static_cast<std::int64_t>(listing.records.size()) + 1) {
      Broken("the reader numbers its records out of turn");
    }
    listing.records.push_back(std::move(listed));
  }
  if (!Same(reader.Damage(), fromMemory.Damage()) || reader.Remaining() != fromMemory.Remaining()) {
    Broken("the archive's file and its bytes in memory end otherwise");
  }
  if (reader.Damage()) {
    listing.damagedAt = reader.Damage()->number;
  } else if (reader.Remaining() != 0) {
    Broken("the reader stopped before the archive's end without calling it damaged");
  }
  return listing;
}

// The path's parts, empty ones dropped, as the system resolves "a//b".
std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += (i ? "/" : "") + parts[i];
  return path;
}

// How the model's restore ends.
struct Expected {
  enum Stop { Done, Damaged, Fails } stop = Done;
  std::int64_t at = 0;  // the record it stops at
  Tree tree;
};

// The restore makes each record's path one part at a time below the target, so
// only a part longer than the system allows (255 bytes) is too long; separators
// at the end of a name are dropped, as the system drops them for a folder.
Expected Model(const Listing& listing) {
  Expected expected;
  Tree& tree = expected.tree;
  for (const Listed& record : listing.records) {
    const std::vector<std::string> parts = PartsOf(record.path);
    const std::string key = Joined(parts, parts.size());
    const std::string parent = Joined(parts, parts.size() - 1);
    bool tooLong = false;
    for (const std::string& part : parts) tooLong = tooLong || part.size() > 255;
    const bool parentIsFolder = parent.empty() || (tree.count(parent) && tree[parent] == "/");
    bool fails = tooLong || !parentIsFolder;
    if (record.folder) {
      fails = fails || tree.count(key);
    } else {
      fails = fails || (tree.count(key) && tree[key] == "/");
      if (!fails && tree.count(key)) {
        expected.stop = Expected::Damaged;
        expected.at = record.number;
        return expected;
      }
    }
    if (fails) {
      expected.stop = Expected::Fails;
      expected.at = record.number;
      return expected;
    }
    tree[key] = record.folder ? "/" : "=" + record.data;
  }
  if (listing.damagedAt) {
    expected.stop = Expected::Damaged;
    expected.at = *listing.damagedAt;
  }
  return expected;
}

std::string Describe(const Tree& tree) {
  std::string text;
  for (const auto& [path, what] : tree) {
    text += "  " + kolvex::fuzz::Shown(path) +
            (what == "/" ? "/" : " (" + std::to_string(what.size() - 1) + " bytes)");
    text += "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kolvex::fuzz::Sandbox sandbox;
  sandbox.ClearWork();
  const std::string archive = sandbox.Work() + "/in.aiof";
  const std::string target = sandbox.Work() + "/restored";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WriteFile(archive, bytes);
  kolvex::MakeFolder(target);
  const Tree before = TreeOf(sandbox.Root(), "work/restored");

  const Listing listing = ReadOnlyPass(archive, bytes);
  const Expected expected = Model(listing);

  kolvex::SilentGauge gauge;
  kolvex::CopyBuffer buffer;
  Expected actual;
  try {
    kolvex::RestoreOutcome outcome = kolvex::RestoreArchive(archive, target, gauge, buffer);
    if (outcome.status == kolvex::RestoreOutcome::Stopped) {
      Broken("a restore nobody stopped says stopped");
    }
    if (outcome.status == kolvex::RestoreOutcome::Damaged) {
      if (!outcome.damage) Broken("a damaged restore does not say where");
      actual.stop = Expected::Damaged;
      actual.at = outcome.damage->number;
    }
  } catch (const kolvex::FileError&) {
    actual.stop = Expected::Fails;
    actual.at = expected.at;  // the error does not say which record; the tree shows it
  }
  actual.tree = TreeOf(target);

  if (TreeOf(sandbox.Root(), "work/restored") != before) {
    Broken("the restore changed something outside its target folder");
  }
  if (actual.tree != expected.tree) {
    Broken(
        "the restored tree is not what the listed records make",
        "restored:\n" + Describe(actual.tree) + "listed records make:\n" + Describe(expected.tree));
  }
  // A record the system refuses may also be called damage; a name the restore
  // wrote itself must be called damage, and a whole archive must restore whole.
  const bool sameEnd = actual.stop == expected.stop && actual.at == expected.at;
  const bool refusedAsDamage = expected.stop == Expected::Fails &&
                               actual.stop == Expected::Damaged && actual.at == expected.at;
  if (!sameEnd && !refusedAsDamage) {
    const char* names[] = {"done", "damaged", "failed"};
    Broken("the restore ends otherwise than the listed records say",
           std::string("restore: ") + names[actual.stop] + " at record " +
               std::to_string(actual.at) + "; expected: " + names[expected.stop] + " at record " +
               std::to_string(expected.at));
  }
  return 0;
}
