#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/Text.h"
#include "core/Volume.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "support/VolumeFault.h"
#endif

TEST(ReadableSize, ShowsTheUnitItReachesWithOneDecimalThenTheBytes) {
  struct Case {
    std::int64_t bytes;
    std::string shown;
  };
  for (const Case& c : {
           Case{0, "0 байт"},
           Case{1023, "1 023 байт"},
           Case{1024, "1,0 КиБ (1 024 байт)"},
           Case{1536, "1,5 КиБ (1 536 байт)"},
           Case{1048575, "1,0 МиБ (1 048 575 байт)"},  // 1023,999 КиБ, rounded
           Case{1073741838, "1,0 ГиБ (1 073 741 838 байт)"},
           Case{4294967295, "4,0 ГиБ (4 294 967 295 байт)"},
           Case{5368709120 - 107374183, "4,9 ГиБ (5 261 334 937 байт)"},
           Case{std::numeric_limits<std::int64_t>::max(),
                "8,0 ЭиБ (9 223 372 036 854 775 807 байт)"},
       }) {
    EXPECT_EQ(kolvex::ReadableSize(c.bytes), c.shown);
  }
}

// The system's answer for a real folder; none for a folder that is not there,
// so that no check is made and the create names the file.
TEST(Volume, TheLookAtARealFolderGivesItsFreeSpaceAndUnit) {
  TempDir dir;
  const std::optional<kolvex::Volume> volume = kolvex::LookAtVolume(dir.Path());
  ASSERT_TRUE(volume.has_value());
  EXPECT_GT(volume->freeBytes, 0);
  EXPECT_GT(volume->unit, 0);
  EXPECT_EQ(volume->unit & (volume->unit - 1), 0) << volume->unit;
  EXPECT_FALSE(volume->largestFile.has_value());
  EXPECT_FALSE(kolvex::LookAtVolume(dir / "missing").has_value());
}

#ifndef _WIN32
// What a fake says holds below its folder only, through every look, also at a
// descriptor; a kind without a limit (FUSE) sets none.
TEST(Volume, AFakedFileSystemAnswersBelowItsFolderAlone) {
  TempDir dir;
  TempDir other;
  VolumeFault fat({dir.Path(), kFatMagic, 123456789, 4096});
  {
    const std::optional<kolvex::Volume> volume = kolvex::LookAtVolume(dir.Path());
    ASSERT_TRUE(volume.has_value());
    EXPECT_EQ(volume->largestFile, kolvex::FatLargestFile);
    EXPECT_EQ(volume->kind, "FAT");
    EXPECT_EQ(volume->freeBytes, 123456789 / 4096 * 4096);
    EXPECT_EQ(volume->unit, 4096);
    EXPECT_FALSE(kolvex::LookAtVolume(other.Path())->largestFile.has_value());
  }
  WriteFile(dir / "a", "");
  const int fd = ::open((dir / "a").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  struct statfs fs {};
  ASSERT_EQ(::fstatfs(fd, &fs), 0);
  EXPECT_EQ(fs.f_type, kFatMagic);
  {
    VolumeFault fuse({dir.Path(), kFuseMagic, std::nullopt, std::nullopt});
    ASSERT_EQ(::fstatfs(fd, &fs), 0);
    EXPECT_EQ(fs.f_type, kFuseMagic);
    EXPECT_FALSE(kolvex::LookAtVolume(dir.Path())->largestFile.has_value());
  }
  ::close(fd);
}
#endif
