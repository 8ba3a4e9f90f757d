/*
 * Tests the checks a join makes on part files before it copies anything: the first part's name
 * against its header, the extension field, the part sizes, and a whole set on disk. The first
 * three work on values built in memory by the small helpers below. The last writes four real parts
 * into a temporary folder, spoils them in one way per case, and hands the paths to JudgeSet with
 * part 1's header, read before the change. They share one tag, so a part written with another tag
 * belongs to a foreign source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "splitset/JoinEngine.h"
#include "splitset/PartChecks.h"
#include "support/PartFiles.h"
#include "testkit/TempDir.h"

using kolvex::ExtensionField;
using kolvex::PartFault;
using kolvex::SizesVerdict;

namespace {

const kolvex::SetTag kTag = {4, 4, 4, 4, 4};

// Count and number are raw characters written over a valid header's digits, so a test can place
// values no split produces, such as '0' or '8'.
kolvex::PartHeader Header(char count, char number, ExtensionField field = {'t', 'x', 't'}) {
  kolvex::PartHeader header = kolvex::BuildPartHeader(kTag, field, 1, 1);
  header[kolvex::CountDigitOffset] = static_cast<std::uint8_t>(count);
  header[kolvex::NumberDigitOffset] = static_cast<std::uint8_t>(number);
  return header;
}

// Bytes past the given text stay zero, as the field's padding. The text must fit the field's seven
// bytes, because std::copy checks no bound.
ExtensionField Field(std::string_view bytes) {
  ExtensionField field{};
  std::copy(bytes.begin(), bytes.end(), field.begin());
  return field;
}

// Fills in dataSize alone and opens no file, which is enough for JudgeSizes. The size is that of
// the data without the 14-byte header.
std::vector<kolvex::PartLook> Sizes(std::initializer_list<std::int64_t> sizes) {
  std::vector<kolvex::PartLook> parts;
  for (std::int64_t size : sizes) {
    parts.emplace_back();
    parts.back().dataSize = size;
  }
  return parts;
}

}  // namespace

TEST(PartChecks, TheFirstPartOfAnAutomaticJoinCarriesItsDigitInItsName) {
  struct Case {
    std::string path;
    char number;
    bool automatic;
    std::optional<PartFault> fault;
  };
  // The part digit stands just before ".ptz1", sixth from the end. In "/f/report3.ptz1" it is '3'
  // while the header says '1', so the automatic join, which relies on the name, reports Renamed.
  // "/f/1" is too short to have such a place.
  const Case cases[] = {
      {"/f/report2.ptz1", '2', true, std::nullopt},
      {"/папка/отчёт3.ptz1", '3', true, std::nullopt},
      {"/f/2.ptz1", '2', true, std::nullopt},
      // Renamed so that every sibling name would be the file itself.
      {"/f/1", '1', true, PartFault::Renamed},
      {"/f/report1.ptz1/2", '2', true, PartFault::Renamed},
      {"/f/x1234", '1', true, PartFault::Renamed},
      // Renamed into another place of the set.
      {"/f/report3.ptz1", '1', true, PartFault::Renamed},
      {"/f/отчё1.ptz1", '2', true, PartFault::Renamed},
      // The manual join takes names as they are.
      {"/f/1", '1', false, std::nullopt},
      {"/f/report3.ptz1", '1', false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The count stays at 3, so the numbers '1' to '3' are in range and the name alone decides the
    // result.
    EXPECT_EQ(kolvex::CheckFirstPart(c.path, Header('3', c.number), c.automatic), c.fault);
  }
  // No split writes fewer than two parts: a count of 1 is damage, not a set
  // that part 1 alone completes.
  for (char count : {'0', '1', '8'}) {
    // Name and number agree here, which leaves the count as the one thing wrong. '8' is one more
    // than the largest split of seven.
    EXPECT_EQ(kolvex::CheckFirstPart("/f/r1.ptz1", Header(count, '1'), true), PartFault::BadCount)
        << count;
  }
  // Part 4 of a set of 3. The manual join skips the name check but still checks the header's
  // digits.
  EXPECT_EQ(kolvex::CheckFirstPart("/f/r4.ptz1", Header('3', '4'), false), PartFault::BadNumber);
  EXPECT_EQ(kolvex::CheckFirstPart("/f/r1.ptz1", Header('3', '1', Field("./../xy")), false),
            PartFault::BadExtension);
}

TEST(PartChecks, AnExtensionFieldThatCouldNameAnotherPlaceIsDamage) {
  struct Case {
    // A view carries its length, so the "t\0x" case can keep a zero byte in the middle; built from
    // the bare literal, it would end at that zero.
    std::string_view bytes;
    bool sound;
    const char* printed;
  };
  // Zeros after the text are padding, but a zero with more text behind it is damage. Printing is a
  // separate matter from soundness: "c:" is refused yet shown as it stands, while control bytes
  // and 0x98, which Windows-1251 leaves unassigned, turn into "?". That keeps an escape sequence
  // in a damaged header from reaching a terminal.
  const Case cases[] = {
      {"", true, ""},
      {"txt", true, "txt"},
      {"mpeg4xy", true, "mpeg4xy"},
      {"\xE4\xEE\xEA", true, "док"},
      {"tar.gz", true, "tar.gz"},
      {"./../xy", false, "./../xy"},
      {".", false, "."},
      {"..", false, ".."},
      {"a\\b", false, "a\\b"},
      {"c:", false, "c:"},
      {std::string_view("t\0x", 3), false, "t?x"},
      {"\x1B]0;x\x07", false, "?]0;x?"},
      {"a\nb", false, "a?b"},
      {"\x7F", false, "?"},
      {"\x98", false, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    ExtensionField field = Field(c.bytes);
    EXPECT_EQ(kolvex::IsSoundExtensionField(field), c.sound);
    EXPECT_EQ(kolvex::PrintableExtensionOf(kolvex::BuildPartHeader(kTag, field, 3, 1)), c.printed);
  }
}

TEST(PartChecks, OnlySizesOfAFinishedSplitFit) {
  struct Case {
    const char* what;
    std::vector<kolvex::PartLook> parts;
    SizesVerdict verdict;
  };
  // An equal split gives each part size / count and adds the remainder to the last, so the last
  // may exceed the others by less than the count. 100 bytes in 7 make six parts of 14 and one of
  // 16. With 333, 333, 336 the excess is 3, yet 1002 bytes in 3 would have made 334 each. Seven
  // parts of 14 hold 98 bytes, below the minimum of 100. Two parts may come from a cut at any
  // point, so their sizes prove nothing.
  const Case cases[] = {
      {"1000 bytes in 3", Sizes({333, 333, 334}), SizesVerdict::Fit},
      {"999 bytes in 3", Sizes({333, 333, 333}), SizesVerdict::Fit},
      {"100 bytes in 7", Sizes({14, 14, 14, 14, 14, 14, 16}), SizesVerdict::Fit},
      {"the largest remainder", Sizes({20, 20, 20, 20, 20, 24}), SizesVerdict::Fit},
      {"stopped in the last part", Sizes({24576, 24576, 24576, 12288}), SizesVerdict::Unfit},
      {"stopped in a middle part", Sizes({50000, 24576, 50000}), SizesVerdict::Unfit},
      {"a remainder of the count", Sizes({333, 333, 336}), SizesVerdict::Unfit},
      {"an empty part", Sizes({0, 120, 0}), SizesVerdict::Unfit},
      {"less than a split takes", Sizes({14, 14, 14, 14, 14, 14, 14}), SizesVerdict::Unfit},
      {"two parts are cut anywhere", Sizes({1, 500000}), SizesVerdict::Unknowable},
      {"even with nothing in one", Sizes({0, 120}), SizesVerdict::Unknowable},
      {"one part", Sizes({5}), SizesVerdict::Unknowable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(kolvex::JudgeSizes(c.parts), c.verdict);
  }
}

#ifdef _WIN32
const char* const kBadExtension = "a.a\tb";  // a ":" would end the folder part there
#else
// Here ":" is an ordinary character of a name, so it stays in the extension, where the field check
// refuses it.
const char* const kBadExtension = "a.a:b";
#endif

TEST(PartChecks, JudgesEachPartInItsPlaceThenTheSizes) {
  // A set of four parts of 1000 bytes each, changed as each case says.
  struct Case {
    const char* what;
    // Runs once the four parts are written and part 1's header is read. None of the changes alters
    // part 1 itself.
    std::function<void(const std::vector<std::string>&, const TempDir&)> change;
    std::optional<PartFault> fault;
    int at;  // the part named in the problem, 0 for the whole set
  };
  const Case cases[] = {
      {"whole", [](auto&, auto&) {}, std::nullopt, 0},
      {"parts 2 and 3 renamed into each other's place",
       [](const auto& p, const TempDir& d) {
         // The swap goes through a third name because renaming straight onto an existing file
         // would replace it. Both parts end up misplaced, and the problem names part 2, the first
         // one met.
         std::filesystem::rename(p[1], d / "swap");
         std::filesystem::rename(p[2], p[1]);
         std::filesystem::rename(d / "swap", p[2]);
       },
       PartFault::OutOfPlace, 2},
      {"part 3 a link to part 1",
       [](const auto& p, auto&) {
         // The old part has to go first, since a hard link cannot be made over an existing name.
         // The link also carries number 1 in place 3, yet SameFile is expected rather than
         // OutOfPlace.
         std::filesystem::remove(p[2]);
         std::filesystem::create_hard_link(p[0], p[2]);
       },
       PartFault::SameFile, 3},
      {"part 2 from a split of the same source into 3",
       [](const auto& p, auto&) { WritePart(p[1], kTag, "a.txt", 3, 2, PatternBytes(1333, 2)); },
       PartFault::CountDiffers, 2},
      {"part 4 from another source",
       [](const auto& p, auto&) {
         // Count and number are right, so the tag is what gives the part away. Its single byte of
         // data would not fit the sizes either, but a part's own fault is reported before the
         // sizes are judged.
         WritePart(p[3], {1, 1, 1, 1, 1}, "a.txt", 4, 4, "x");
       },
       PartFault::Foreign, 4},
      {"part 4 with no header", [](const auto& p, auto&) { WriteFile(p[3], "short"); },
       PartFault::NoHeader, 4},
      {"part 3 with a damaged extension",
       [](const auto& p, auto&) {
         WritePart(p[2], kTag, kBadExtension, 4, 3, PatternBytes(1000, 3));
       },
       PartFault::BadExtension, 3},
      {"part 3 of another source of the same tag and count",
       [](const auto& p, auto&) { WritePart(p[2], kTag, "a.iso", 4, 3, PatternBytes(1000, 3)); },
       PartFault::ExtensionDiffers, 3},
      {"part 4 cut short by a stopped split",
       [](const auto& p, auto&) { std::filesystem::resize_file(p[3], 14 + 500); },
       PartFault::Incomplete, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> parts;
    for (int k = 1; k <= 4; ++k) {
      parts.push_back(dir / ("r" + std::to_string(k) + ".ptz1"));
      WritePart(parts.back(), kTag, "a.txt", 4, k, PatternBytes(1000, static_cast<unsigned>(k)));
    }
    const kolvex::PartHeader first = kolvex::ReadPartHeader(parts[0]).value();
    c.change(parts, dir);
    const kolvex::JudgedSet set = kolvex::JudgeSet(parts, first);
    // The parts looked at stay open for the copy: every one, or those up to the
    // one at fault.
    EXPECT_EQ(set.parts.size(), c.at == 0 ? 4u : static_cast<std::size_t>(c.at));
    // This holds for a part at fault too, even the one too short to have a header.
    for (const kolvex::PartLook& part : set.parts) EXPECT_TRUE(part.file.has_value()) << part.path;
    const std::optional<kolvex::SetProblem>& problem = set.problem;
    // An assertion rather than an expectation: a mismatch ends the test here, before either
    // optional is dereferenced below.
    ASSERT_EQ(problem.has_value(), c.fault.has_value());
    if (!problem) continue;
    EXPECT_EQ(problem->fault, *c.fault);
    EXPECT_EQ(problem->path, c.at == 0 ? "" : parts[c.at - 1]);
  }
}
