/*
 * Pins down the format that split and join share: the tag sampled from the source, the extension
 * field, the 14-byte header built from both, the part names, and the plan of part sizes. Expected
 * bytes, names and sizes are mostly written out by hand, so a change that would make existing
 * parts unreadable shows up as a failure here.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/Text.h"
#include "splitset/PartFormat.h"
#include "testkit/TempDir.h"

using kolvex::ExtensionField;
using kolvex::SetTag;

TEST(SetTag, SamplesTheRowOfTheSourceSizeAtEachBorder) {
  // Each row's last offset lies inside the smallest source that uses it: 98 in 101 bytes, 977 in
  // 1001, 9590 in 10001.
  const std::vector<int> small{47, 59, 75, 86, 98}, medium{524, 643, 741, 813, 977},
      large{513, 1034, 3005, 5205, 9590};
  struct Case {
    std::int64_t size;
    std::vector<int> offsets;  // none: five zero bytes
  };
  for (const Case& c : {Case{100, {}}, Case{101, small}, Case{1000, small}, Case{1001, medium},
                        Case{10000, medium}, Case{10001, large}}) {
    SCOPED_TRACE(c.size);
    TempDir dir;
    // No zero byte anywhere, and a different byte at each sampled offset.
    std::string bytes(static_cast<std::size_t>(c.size), '\0');
    // The remainder keeps values between 1 and 251. Offsets 513, 1034, 3005, 5205 and 9590 give
    // 12, 31, 245, 186 and 53, so a wrong or swapped offset changes the tag.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251 + 1);
    WriteFile(dir / "src", bytes);
    auto file = kolvex::File::OpenRead(dir / "src");
    SetTag expected{};
    for (std::size_t i = 0; i < c.offsets.size(); ++i) {
      expected[i] = static_cast<std::uint8_t>(bytes[c.offsets[i]]);
    }
    EXPECT_EQ(kolvex::SampleSetTag(file, c.size), expected);
  }
}

TEST(ExtensionField, HoldsTheLastExtensionInWindows1251CutToSevenBytes) {
  auto field = [](std::initializer_list<int> bytes) {
    ExtensionField f{};
    std::copy(bytes.begin(), bytes.end(), f.begin());
    return f;
  };
  struct Case {
    const char* name;
    ExtensionField field;
  };
  // The cut counts bytes after conversion: "ё" takes two bytes in UTF-8 but the single byte 0xB8
  // in Windows-1251, so nine of them are cut to seven.
  for (const Case& c : {
           Case{"film.avi", field({0x61, 0x76, 0x69})},
           Case{"/srv/archive.tar.gz", field({0x67, 0x7A})},
           Case{"/srv/notes", field({})},
           Case{"/srv/v1.0/readme", field({})},  // a dot in a folder is no extension
           Case{"отчёт.док", field({0xE4, 0xEE, 0xEA})},
           Case{"data.abcdefghij", field({'a', 'b', 'c', 'd', 'e', 'f', 'g'})},
           Case{"таблица.ёёёёёёёёё", field({0xB8, 0xB8, 0xB8, 0xB8, 0xB8, 0xB8, 0xB8})},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kolvex::MakeExtensionField(c.name), c.field);
  }
}

TEST(PartHeader, PutsTagExtensionAndDigitsInPlace) {
  const SetTag tag{0x11, 0x22, 0x33, 0x44, 0x55};
  auto header = kolvex::BuildPartHeader(tag, kolvex::MakeExtensionField("film.avi"), 5, 3);
  // Five tag bytes, seven of extension padded with zeros, then the count at offset 12 and the part
  // number at 13, both as ASCII digits.
  const kolvex::PartHeader expected{0x11, 0x22, 0x33, 0x44, 0x55, 'a', 'v',
                                    'i',  0,    0,    0,    0,    '5', '3'};
  EXPECT_EQ(header, expected);
  EXPECT_EQ(kolvex::TagOf(header), tag);
  EXPECT_EQ(kolvex::ExtensionOf(header), "avi");
}

TEST(PartFileName, PutsThePartDigitSixthFromTheEnd) {
  EXPECT_EQ(kolvex::PartFileName("/out/film", 1), "/out/film1.ptz1");
  // A digit that ends the base name is kept and the part digit follows it.
  EXPECT_EQ(kolvex::PartFileName("/out/take2", 3), "/out/take23.ptz1");
  // Parts 2 to 7 are part 1's name with the sixth character from the end replaced.
  for (const char* base : {"/out/film", "/out/видео", "/x"}) {
    for (int k = 2; k <= 7; ++k) {
      EXPECT_EQ(
          kolvex::PartFileName(base, k),
          kolvex::ReplaceCharFromEnd(kolvex::PartFileName(base, 1), 6, static_cast<char>('0' + k)));
    }
  }
}

TEST(SplitPlan, EqualPartsNeverLoseAByte) {
  // The sizes run from the smallest source a split takes to one beyond 2^62, where multiplying a
  // size by the part count would overflow 64 bits.
  for (std::int64_t size :
       {100LL, 101LL, 1000LL, 5000LL, 24577LL, 999999937LL, 21474836470LL, (1LL << 62) + 5}) {
    for (int parts = 3; parts <= 7; ++parts) {
      SCOPED_TRACE(testing::Message() << size << " in " << parts);
      kolvex::SplitPlan plan = kolvex::MakeEqualPlan(size, parts);
      EXPECT_EQ(plan.count, parts);
      // The 64-bit start value sets the type of the sum; a plain 0 would add in int and overflow.
      EXPECT_EQ(std::accumulate(plan.sizes.begin(), plan.sizes.end(), std::int64_t{0}), size);
      for (int k = 0; k < parts - 1; ++k) EXPECT_EQ(plan.sizes[k], size / parts);
      // For 101 bytes in 7 this is 14 + 3 = 17, after six parts of 14.
      EXPECT_EQ(plan.sizes[parts - 1], size / parts + size % parts);
      for (int k = parts; k < kolvex::MaxParts; ++k) EXPECT_EQ(plan.sizes[k], 0);
    }
  }
  kolvex::SplitPlan thousand = kolvex::MakeEqualPlan(1000, 3);
  EXPECT_EQ((std::vector<std::int64_t>(thousand.sizes.begin(), thousand.sizes.begin() + 3)),
            (std::vector<std::int64_t>{333, 333, 334}));
}

TEST(SplitPlan, CutPlanHasTwoPartsAroundTheCut) {
  // The second argument is the first part's size; the rest, here beyond 32 bits, goes to the
  // second part.
  kolvex::SplitPlan plan = kolvex::MakeCutPlan(21474836470LL, 10);
  EXPECT_EQ(plan.count, 2);
  EXPECT_EQ(plan.sizes[0], 10);
  EXPECT_EQ(plan.sizes[1], 21474836460LL);
  EXPECT_EQ(plan.sizes[2], 0);
}
