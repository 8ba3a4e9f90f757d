// The archive reader, as a list and a restore walk the records, on any bytes
// held in memory: nothing is written, so inputs go by thousands a second.
//
// A reading written here from the format's rules alone says what the bytes
// hold: the records up to the first damaged one, and what is wrong with that
// one. The reader must hand out exactly those records and stop at exactly that
// damage; it never hands out a name that could reach outside the folder it is
// restored into, never takes a file's name twice, and never calls an archive
// whole whose records do not end at its last byte.
//
// Built twice: archive_weakhash_fuzzer gives the reader's set of names a hash
// of 16 values that the input steers (a name's last byte), so that names of
// equal hashes, which the keyed hash all but never gives, must be told apart
// by their bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/RecordReader.h"
#include "fuzz/ArchiveInMemory.h"
#include "fuzz/Sandbox.h"
#include "fuzz/Utf8.h"

namespace {

using kolvex::ArchiveDamage;
using kolvex::NameFault;
using kolvex::fuzz::Broken;
using kolvex::fuzz::Shown;

#ifdef KOLVEX_FUZZ_WEAK_HASH
std::uint64_t WeakHash(std::string_view name) {
  return name.empty() ? 0 : static_cast<unsigned char>(name.back()) & 15;
}
constexpr kolvex::NameHash kHash = WeakHash;
#else
constexpr kolvex::NameHash kHash = kolvex::HashOfName;
#endif

constexpr std::int64_t kHeaderSize = 16;
constexpr std::uint64_t kLongestName = 12288;

struct Record {
  std::int64_t offset = 0;
  bool folder = false;
  std::string_view name;  // as stored
  std::int64_t dataSize = 0;
};

struct Damage {
  ArchiveDamage::Kind kind = ArchiveDamage::ShortHeader;
  std::int64_t number = 0;
  std::int64_t offset = 0;
  std::int64_t value = 0;
  std::string_view name;  // RefusedName, RepeatedName
  unsigned faults = 0;    // RefusedName: every rule the name breaks, a bit each
};

struct Reading {
  std::vector<Record> records;
  std::optional<Damage> damage;
};

unsigned Bit(NameFault fault) {
  return 1u << static_cast<unsigned>(fault);
}

std::uint64_t Word(std::string_view bytes, std::size_t at) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return word;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Calls `take` with each part between separators, empty ones too.
template <typename Take>
void ForEachPart(std::string_view name, Take take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      take(name.substr(start, i - start));
      start = i + 1;
    }
  }
}

// Every way the name could lead outside the folder it is restored into, or be
// cut short by the system.
unsigned FaultsOf(std::string_view name) {
  if (name.empty()) return Bit(NameFault::Empty);
  unsigned faults = 0;
  if (IsSeparator(name[0])) faults |= Bit(NameFault::Absolute);
  const char first = static_cast<char>(name[0] | 0x20);
  if (name.size() >= 2 && first >= 'a' && first <= 'z' && name[1] == ':') {
    faults |= Bit(NameFault::Drive);
  }
  if (name.find('\0') != std::string_view::npos) faults |= Bit(NameFault::NulByte);
  ForEachPart(name, [&](std::string_view part) {
    if (part == "." || part == "..") faults |= Bit(NameFault::DotComponent);
  });
  return faults;
}

// The file a name gives on a disk: its non-empty parts, whatever separates them.
void AppendFileOf(std::string_view name, std::string& files) {
  ForEachPart(name, [&](std::string_view part) {
    if (!part.empty()) files.append(part).append(1, '\0');
  });
}

// The records as the format's rules read them, and the first damage.
Reading ReadByTheRules(std::string_view bytes) {
  Reading reading;
  // Each file record's file, by record: looked for among the earlier ones below.
  std::string files;
  files.reserve(2 * bytes.size());
  struct FileOf {
    std::size_t hash;
    std::size_t record;
    std::string_view file;
  };
  std::vector<FileOf> fileOf;
  const auto size = static_cast<std::int64_t>(bytes.size());
  std::int64_t at = 0;
  for (std::int64_t number = 1; at < size; ++number) {
    auto damaged = [&](ArchiveDamage::Kind kind, std::int64_t value) {
      reading.damage = Damage{kind, number, at, value, {}, 0};
    };
    const std::int64_t left = size - at;
    if (left < kHeaderSize) {
      damaged(ArchiveDamage::ShortHeader, left);
      break;
    }
    Record record;
    record.offset = at;
    record.dataSize = static_cast<std::int64_t>(Word(bytes, static_cast<std::size_t>(at)));
    const std::uint64_t kind = Word(bytes, static_cast<std::size_t>(at) + 8);
    record.folder = (kind & 1) != 0;
    const std::uint64_t nameLength = kind >> 1;
    if (nameLength > kLongestName) {
      damaged(ArchiveDamage::NameTooLong, static_cast<std::int64_t>(nameLength));
      break;
    }
    const auto length = kHeaderSize + static_cast<std::int64_t>(nameLength);
    if (length > left) {
      damaged(ArchiveDamage::PastEnd, 0);
      break;
    }
    if (!record.folder && record.dataSize < 0) {
      damaged(ArchiveDamage::NegativeSize, record.dataSize);
      break;
    }
    if (!record.folder && record.dataSize > left - length) {
      damaged(ArchiveDamage::PastEnd, 0);
      break;
    }
    record.name = bytes.substr(static_cast<std::size_t>(at + kHeaderSize), nameLength);
    if (const unsigned faults = FaultsOf(record.name); faults != 0) {
      damaged(ArchiveDamage::RefusedName, 0);
      reading.damage->name = record.name;
      reading.damage->faults = faults;
      break;
    }
    if (!record.folder) {
      const std::size_t start = files.size();
      AppendFileOf(record.name, files);
      const std::string_view file = std::string_view(files).substr(start);
      fileOf.push_back({std::hash<std::string_view>()(file), reading.records.size(), file});
    }
    at += length + (record.folder ? 0 : record.dataSize);
    reading.records.push_back(record);
  }
  // The first file record whose file an earlier one gave is damage, before
  // anything found behind it.
  // By hash, so that the files themselves are compared only where hashes meet.
  std::sort(fileOf.begin(), fileOf.end(), [](const FileOf& a, const FileOf& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.record < b.record;
  });
  std::size_t repeated = reading.records.size();
  for (std::size_t i = 0; i < fileOf.size(); ++i) {
    for (std::size_t j = i; j-- > 0 && fileOf[j].hash == fileOf[i].hash;) {
      if (fileOf[j].file == fileOf[i].file) repeated = std::min(repeated, fileOf[i].record);
    }
  }
  if (repeated < reading.records.size()) {
    const Record& record = reading.records[repeated];
    reading.damage = Damage{ArchiveDamage::RepeatedName,
                            static_cast<std::int64_t>(repeated) + 1,
                            record.offset,
                            0,
                            record.name,
                            0};
    reading.records.resize(repeated);
  }
  return reading;
}

// Windows-1251 read one character a byte: as many characters as bytes, the
// ASCII ones as they are.
bool DecodedFrom(std::string_view text, std::string_view stored) {
  std::size_t at = 0;
  for (char byte : stored) {
    if (at >= text.size()) return false;
    const kolvex::fuzz::Utf8Step step = kolvex::fuzz::NextUtf8(text, at);
    if (!step.valid) return false;
    if (static_cast<unsigned char>(byte) < 0x80 && step.codePoint != static_cast<char32_t>(byte)) {
      return false;
    }
    at += step.length;
  }
  return at == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Reading expected = ReadByTheRules(bytes);

  kolvex::fuzz::ArchiveInMemory archive(bytes);
  kolvex::RecordReader reader(archive, kHash);
  std::size_t count = 0;
  while (reader.Next()) {
    const kolvex::ArchiveRecord& record = reader.Record();
    if (count == expected.records.size()) {
      Broken(
          "the reader handed out a record past the damage or the end",
          "record " + std::to_string(record.number) + " at byte " + std::to_string(record.offset));
    }
    const Record& want = expected.records[count++];
    if (record.number != static_cast<std::int64_t>(count) || record.offset != want.offset ||
        record.header.NameLength() != want.name.size()) {
      Broken("the reader's record is not where the bytes hold it",
             "record " + std::to_string(count) + " at byte " + std::to_string(want.offset));
    }
    const std::string_view stored =
        bytes.substr(static_cast<std::size_t>(record.offset + kHeaderSize), want.name.size());
    if (FaultsOf(stored) != 0) {
      Broken("the reader handed out a name that could reach outside the target folder",
             Shown(stored));
    }
    const std::int64_t dataAt =
        want.offset + kHeaderSize + static_cast<std::int64_t>(want.name.size());
    if (record.header.IsFolder() != want.folder ||
        (!want.folder && (record.header.DataSize != want.dataSize || reader.DataAt() != dataAt))) {
      Broken("the reader's record is not the one the bytes hold",
             "record " + std::to_string(count) + " at byte " + std::to_string(want.offset) + ", " +
                 Shown(want.name));
    }
    if (!DecodedFrom(record.name, stored)) {
      Broken("a record's name is not its bytes read one character each", Shown(record.name));
    }
  }
  if (count != expected.records.size()) {
    const std::string why =
        reader.Damage() ? "damage of kind " + std::to_string(reader.Damage()->kind) : "no damage";
    Broken("the reader stopped before a record the bytes hold",
           "after " + std::to_string(count) + " of " + std::to_string(expected.records.size()) +
               ", with " + why);
  }

  const std::optional<ArchiveDamage>& damage = reader.Damage();
  if (!expected.damage) {
    if (damage) Broken("the reader called a whole archive damaged");
    if (reader.Remaining() != 0) Broken("the reader says its records end before the archive");
    return 0;
  }
  if (!damage) {
    Broken("the reader called a damaged archive whole",
           "damage " + std::to_string(expected.damage->kind) + " at record " +
               std::to_string(expected.damage->number));
  }
  const Damage& want = *expected.damage;
  if (damage->kind != want.kind || damage->number != want.number || damage->offset != want.offset ||
      damage->value != want.value) {
    Broken("the reader's damage is not the one the bytes hold",
           "reader: kind " + std::to_string(damage->kind) + " at record " +
               std::to_string(damage->number) + " (byte " + std::to_string(damage->offset) +
               ", value " + std::to_string(damage->value) + "); rules: kind " +
               std::to_string(want.kind) + " at record " + std::to_string(want.number) + " (byte " +
               std::to_string(want.offset) + ", value " + std::to_string(want.value) + ")");
  }
  if (want.kind == ArchiveDamage::RefusedName && (want.faults & Bit(damage->fault)) == 0) {
    Broken("a refused name is refused for a rule it does not break", Shown(want.name));
  }
  if ((want.kind == ArchiveDamage::RefusedName || want.kind == ArchiveDamage::RepeatedName) &&
      !DecodedFrom(damage->name, want.name)) {
    Broken("the damage names the record otherwise than its bytes", Shown(damage->name));
  }
  if (reader.Remaining() != static_cast<std::int64_t>(size) - want.offset) {
    Broken("the reader's bytes left are not those from the damaged record on");
  }
  return 0;
}
