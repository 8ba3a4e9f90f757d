// Writes an archive for bench/run whose file records all carry names of one
// value of the standard library's std::hash<std::string> (libstdc++'s
// _Hash_bytes, a MurmurHash2 of 64 bits): a set of names keyed on that hash
// would put every one in the same place. Or, for the same count and length,
// names of no such kind, to time beside it.
//
//   one_hash_names ARCHIVE BYTES one-hash|plain
//
// Each record is an empty file with a name of 16 bytes, 32 bytes in all. The
// first 8 bytes of a name are letters that tell it apart; the hash runs over
// 8 bytes at a time and every step can be undone, so the last 8 are worked
// back from the value wanted. A name whose last 8 bytes hold a separator, a
// control character or a zero is dropped for the next one.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "archive/ArchiveFormat.h"

namespace {

constexpr std::uint64_t kMul = (std::uint64_t{0xc6a4a793} << 32) + 0x5bd1e995;
// std::hash<std::string>'s seed.
constexpr std::uint64_t kSeed = 0xc70f6907;
constexpr std::size_t kNameLength = 16;

constexpr std::uint64_t Inverse(std::uint64_t odd) {
  std::uint64_t inverse = odd;  // right in the lowest 3 bits; each step doubles them
  for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
  return inverse;
}
constexpr std::uint64_t kMulInverse = Inverse(kMul);
static_assert(kMul * kMulInverse == 1);

// Its own inverse: the shift is more than half the word.
constexpr std::uint64_t ShiftMix(std::uint64_t v) {
  return v ^ (v >> 47);
}

// What _Hash_bytes adds to the state for an 8-byte word, and the word back from it.
constexpr std::uint64_t Mixed(std::uint64_t word) {
  return ShiftMix(word * kMul) * kMul;
}
constexpr std::uint64_t Unmixed(std::uint64_t mixed) {
  return ShiftMix(mixed * kMulInverse) * kMulInverse;
}

std::uint64_t WordOf(std::string_view bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes.data(), sizeof word);  // little-endian, as the hash loads it
  return word;
}

// A byte a name may hold where it is restored: no separator, zero or control character.
bool Usable(unsigned char byte) {
  return byte >= 0x20 && byte != '/' && byte != '\\' && byte != 0x7F && byte != 0x98;
}

// 8 letters, different for every n.
std::string Letters(std::uint64_t n) {
  std::string letters(8, 'a');
  for (char& c : letters) {
    c = static_cast<char>('a' + n % 26);
    n /= 26;
  }
  return letters;
}

// splitmix64: the plain names' last 8 bytes.
std::uint64_t NextRandom(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "one_hash_names: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::string(argv[3]) != "one-hash" && std::string(argv[3]) != "plain")) {
    std::fprintf(stderr, "usage: one_hash_names ARCHIVE BYTES one-hash|plain\n");
    return 2;
  }
  const bool oneHash = std::string(argv[3]) == "one-hash";
  const std::uint64_t records = std::strtoull(argv[2], nullptr, 10) / (16 + kNameLength);
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) Fail(std::string(argv[1]) + ": " + std::strerror(errno));

  // The state after both words, the same for every name: with the length, the
  // same hash.
  const std::uint64_t wanted = 0x6b6f6c7665782121;
  const std::uint64_t start = kSeed ^ (kNameLength * kMul);
  const std::uint64_t oneValue = ShiftMix(ShiftMix(wanted) * kMul);
  const kolvex::RecordHeaderBytes header =
      kolvex::EncodeRecordHeader(kolvex::FileRecordHeader(kNameLength, 0));
  std::uint64_t n = 0;
  std::uint64_t random = 7;
  std::string name;
  for (std::uint64_t written = 0; written < records;) {
    name = Letters(n++);
    std::uint64_t last = NextRandom(random);
    if (oneHash) {
      const std::uint64_t afterFirst = (start ^ Mixed(WordOf(name))) * kMul;
      last = Unmixed((wanted * kMulInverse) ^ afterFirst);
    }
    name.append(reinterpret_cast<const char*>(&last), sizeof last);
    bool usable = true;
    for (std::size_t i = 8; i < name.size(); ++i) {
      usable = usable && Usable(static_cast<unsigned char>(name[i]));
    }
    if (!usable) continue;
    if (oneHash && std::hash<std::string>()(name) != oneValue) {
      Fail("this standard library hashes strings otherwise than libstdc++'s _Hash_bytes");
    }
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size() ||
        std::fwrite(name.data(), 1, name.size(), out) != name.size()) {
      Fail(std::string(argv[1]) + ": " + std::strerror(errno));
    }
    ++written;
  }
  if (std::fclose(out) != 0) Fail(std::string(argv[1]) + ": " + std::strerror(errno));
  return 0;
}
