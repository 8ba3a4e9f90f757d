#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A file system as the program's looks at it see it (statfs, fstatfs, statvfs,
// fstatvfs and their 64-bit names): for paths below `folder`, and descriptors
// open on them, what is set here replaces the system's answer; everything else
// is the system's own.
struct FakeVolume {
  std::string folder;
  // The file system's type mark (f_type).
  std::optional<long> magic;
  // Free bytes, for this user and for all.
  std::optional<std::int64_t> freeBytes;
  // The block and fragment size that the counts are in; the counts keep the
  // bytes they stand for.
  std::optional<std::int64_t> unit;
};

inline constexpr long kFatMagic = 0x4d44;
inline constexpr long kFuseMagic = 0x65735546;

// While it lives, the looks answer as `fake` says. Fakes may overlap: the one
// made last wins.
class VolumeFault {
 public:
  explicit VolumeFault(FakeVolume fake);
  ~VolumeFault();
  VolumeFault(const VolumeFault&) = delete;
  VolumeFault& operator=(const VolumeFault&) = delete;
};

// Another program meets a fake through the library kolvex_test_preload, loaded
// ahead of the system's (LD_PRELOAD), which reads the fake from this variable
// when it is loaded.
inline constexpr const char* kVolumeFaultVariable = "KOLVEX_TEST_VOLUME";
// The variable's value for `fake`: the mark, the free bytes and the unit
// (empty when not set), then the folder, split by ";".
std::string VolumeFaultValue(const FakeVolume& fake);
// Back from the variable's value; nothing when it is malformed.
std::optional<FakeVolume> ParseVolumeFaultValue(const std::string& value);
