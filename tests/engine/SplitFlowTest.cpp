/*
 * Runs the split flow from its questions to the part files, with a script in place of the windows.
 * ScriptedSplit hands its answers to RunSplit and logs what it was asked, so a test can compare
 * the log, the Outcome and the files left in the folder. The first table takes the flow's exits in
 * order. The second, built off Windows, fakes the kind and free space of the volume under the
 * folder to reach the refusals for size. Every row gets a TempDir and a script of its own, so no
 * files or answers carry over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Room.h"
#include "splitset/Messages.h"
#include "splitset/SplitFlow.h"
#include "support/FaultPhrase.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/VolumeFault.h"
#endif

using kolvex::Outcome;

namespace {

// Answers the split's questions from a script and notes what was asked.
class ScriptedSplit : public kolvex::SplitQuestions {
 public:
  // No value stands for a cancelled question; the table's reset() calls rely on it.
  std::optional<std::string> source;
  std::optional<std::string> base;
  // Three equal parts unless a case replaces this, which is why the table below can expect p1 to
  // p3 and can block the split by taking the name of p3.
  std::function<std::optional<kolvex::SplitPlan>(std::int64_t)> plan = [](std::int64_t size) {
    return kolvex::MakeEqualPlan(size, 3);
  };
  // Grows in call order, so comparing it with a list checks the order of the questions as well as
  // which ones came.
  std::vector<std::string> asked;

  std::optional<std::string> Source() override {
    asked.push_back("source");
    return source;
  }
  std::optional<std::string> BaseName(const std::string&) override {
    asked.push_back("base");
    return base;
  }
  std::optional<kolvex::SplitPlan> Plan(std::int64_t size) override {
    asked.push_back("plan");
    return plan(size);
  }
  // Logged as "copy", the sign that the flow got past its checks. The gauge is a member because
  // the caller gets a reference that has to outlive this call.
  kolvex::Gauge& Copying(const kolvex::SplitSource&) override {
    asked.push_back("copy");
    return gauge_;
  }

 private:
  kolvex::SilentGauge gauge_;
};

}  // namespace

// Each way out in the order the flow meets them, without a window: what was
// asked before it, how it ends, and which part files exist afterwards.
TEST(SplitFlow, EndsAtTheFirstCheckThatFailsAndAsksNothingAfterIt) {
  using Asked = std::vector<std::string>;
  // The two common prefixes of the question log. A refusal that expects upToBase must come before
  // the plan is asked for, one that expects upToPlan after it.
  const Asked upToBase = {"source", "base"};
  const Asked upToPlan = {"source", "base", "plan"};
  struct Case {
    const char* what;
    // Runs after the default scene is built, so a row states just what differs from a split that
    // works.
    std::function<void(const TempDir&, ScriptedSplit&)> prepare;
    bool commandLine;
    Outcome::Kind kind;
    // Looked for as a substring, so a row can give the telling piece alone, such as "100", without
    // the whole sentence.
    std::string text;  // held by the outcome's text
    Asked asked;
    std::vector<std::string> parts;  // the part files there afterwards
  };
  // The rows follow the order of the flow's checks. Part 1's name can be checked before the plan,
  // while part 3's can't, since it takes the plan to say that there is a part 3. That is why the
  // two taken names expect different logs.
  const Case cases[] = {
      {"no source chosen",
       [](const TempDir&, ScriptedSplit& q) { q.source.reset(); },
       false,
       Outcome::Cancelled,
       "",
       {"source"},
       {}},
      {"a source that is not there, in the window",
       [](const TempDir& dir, ScriptedSplit& q) { q.source = dir / "gone"; },
       false,
       Outcome::Cancelled,
       "",
       {"source"},
       {}},
      {"a source that is not there, on the command line",
       [](const TempDir& dir, ScriptedSplit& q) { q.source = dir / "gone"; },
       true,
       Outcome::Refused,
       "Нет такого файла: ",
       {"source"},
       {}},
      {"no base name",
       [](const TempDir&, ScriptedSplit& q) { q.base.reset(); },
       false,
       Outcome::Cancelled,
       "",
       upToBase,
       {}},
      {"part 1's name taken, before the source is measured",
       [](const TempDir& dir, ScriptedSplit&) {
         // Two things are wrong at once here: the name is taken and the source is cut down to five
         // bytes. Getting NameTakenText shows that the name is checked first; with a sound source
         // the order would not show.
         WriteFile(dir / "p1.ptz1", "mine");
         WriteFile(dir / "film.avi", "small");
       },
       false,
       Outcome::Refused,
       kolvex::NameTakenText,
       upToBase,
       {"p1.ptz1"}},
      {"a source too small",
       [](const TempDir& dir, ScriptedSplit&) { WriteFile(dir / "film.avi", "small"); },
       false,
       Outcome::Refused,
       "100",
       upToBase,
       {}},
      {"no plan",
       [](const TempDir&, ScriptedSplit& q) { q.plan = [](std::int64_t) { return std::nullopt; }; },
       false,
       Outcome::Cancelled,
       "",
       upToPlan,
       {}},
      {"a plan with an empty part",
       [](const TempDir&, ScriptedSplit& q) {
         // A cut at the full size leaves nothing for the second part: 1000 of 1000 bytes go to the
         // first and 0 to the second. The flow ends as if cancelled, without a copy.
         q.plan = [](std::int64_t size) { return kolvex::MakeCutPlan(size, size); };
       },
       false,
       Outcome::Cancelled,
       "",
       upToPlan,
       {}},
      {"part 3's name taken",
       [](const TempDir& dir, ScriptedSplit&) { WriteFile(dir / "p3.ptz1", "mine"); },
       false,
       Outcome::Refused,
       kolvex::NameTakenText,
       upToPlan,
       {"p3.ptz1"}},
      {"a sound split",
       [](const TempDir&, ScriptedSplit&) {},
       false,
       Outcome::Done,
       "",
       {"source", "base", "plan", "copy"},
       {"p1.ptz1", "p2.ptz1", "p3.ptz1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The default scene is a source of 1000 bytes with all questions answered. It has to be
    // complete before prepare runs, which overwrites or resets pieces of it.
    WriteFile(dir / "film.avi", PatternBytes(1000));
    ScriptedSplit questions;
    questions.source = dir / "film.avi";
    questions.base = dir / "p";
    c.prepare(dir, questions);
    // The flag alone separates the two rows with a missing source: the same path is Cancelled
    // without it and Refused with it.
    const Outcome outcome = kolvex::RunSplit(questions, {.refuseMissingSource = c.commandLine});
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_NE(PhraseOf(outcome.fault).find(c.text), std::string::npos) << PhraseOf(outcome.fault);
    EXPECT_EQ(questions.asked, c.asked);
    std::vector<std::string> parts;
    // Tries every number up to MaxParts, not just the planned three, so a stray part is noticed
    // too. The files a row put there itself count as well, as p1.ptz1 does in the row where it is
    // taken.
    for (int k = 1; k <= kolvex::MaxParts; ++k) {
      const std::string name = "p" + std::to_string(k) + ".ptz1";
      if (Exists(dir / name)) parts.push_back(name);
    }
    EXPECT_EQ(parts, c.parts);
  }
}

#ifndef _WIN32
// A split whose parts cannot all be written is refused before part 1 exists,
// after the plan: a part larger than FAT holds, with the cut or the count of
// parts that would fit, and more bytes than the folder has free. One that just
// fits is written.
TEST(SplitFlow, PartsThatWouldNotFitAreRefusedBeforeAnyIsWritten) {
  // 64-bit from the start: the sizes below go up to 40 GiB, which would overflow a 32-bit int.
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  const std::int64_t fat = kolvex::FatLargestFile;
  const kolvex::Volume fatVolume{.largestFile = fat, .kind = "FAT"};
  // A negative `at` means half of whatever size the flow measured; other values are the byte count
  // of the first part.
  const auto cut = [](std::int64_t at) {
    return [at](std::int64_t size) { return kolvex::MakeCutPlan(size, at < 0 ? size / 2 : at); };
  };
  const auto equal = [](int count) {
    return [count](std::int64_t size) { return kolvex::MakeEqualPlan(size, count); };
  };
  struct Case {
    const char* what;
    std::int64_t size;  // the source's; a large one is sparse
    std::function<std::optional<kolvex::SplitPlan>(std::int64_t)> plan;
    // The rows past the limit fake the kind and leave the free bytes unset, the row a byte short
    // does the reverse, and the last row sets both.
    std::optional<long> magic;
    std::optional<std::int64_t> freeBytes;
    Outcome::Kind kind;
    // A function, not a string, because the messages name paths inside a TempDir that does not
    // exist until the loop reaches the row.
    std::function<std::string(const TempDir&)> text;
  };
  const Case cases[] = {
      {"the first of two parts past FAT's limit: a cut that fits is named", 5 * kGiB,
       cut(4 * kGiB + kGiB / 2), kFatMagic, std::nullopt, Outcome::Refused,
       [&](const TempDir& dir) {
         // The first part would be 4.5 GiB plus the 14 bytes that a part file has on top of its
         // share of the source. A share may thus be at most fat - 14. That is the upper end of the
         // range; the lower end is what the first part must take so that the rest of the 5 GiB
         // fits in the second.
         return PhraseOf(kolvex::TooLargeFileFault(dir / "p1.ptz1", 4 * kGiB + kGiB / 2 + 14,
                                                   fatVolume)) +
                "\nДве части поместятся, если в первой будет от " +
                std::to_string(5 * kGiB - (fat - 14)) + " до " + std::to_string(fat - 14) + " байт";
       }},
      {"two halves past it, whatever the cut: three parts fit", 9 * kGiB, cut(-1), kFatMagic,
       std::nullopt, Outcome::Refused,
       [&](const TempDir& dir) {
         // Halves of 4.5 GiB are both too large, and moving the cut only makes one of them larger.
         // So the hint names a count instead of a range: 9 / 3 = 3 GiB fits.
         return PhraseOf(kolvex::TooLargeFileFault(dir / "p1.ptz1", 9 * kGiB / 2 + 14, fatVolume)) +
                "\nРазделите файл на 3 части: тогда каждая поместится";
       }},
      {"three parts past it: seven fit, six do not", 25 * kGiB, equal(3), kFatMagic, std::nullopt,
       Outcome::Refused,
       [&](const TempDir& dir) {
         // 25 / 6 is about 4.17 GiB and too much, 25 / 7 about 3.57 GiB and fits, so seven is the
         // smallest count that works. The division by 3 rounds down, as part 1's expected size
         // does; the odd byte belongs to another part.
         return PhraseOf(
                    kolvex::TooLargeFileFault(dir / "p1.ptz1", 25 * kGiB / 3 + 14, fatVolume)) +
                "\nРазделите файл на 7 частей: тогда каждая поместится";
       }},
      {"even seven parts past it", 40 * kGiB, equal(4), kFatMagic, std::nullopt, Outcome::Refused,
       [&](const TempDir& dir) {
         // Four parts are 10 GiB each, and seven would still be about 5.7 GiB, so there is no
         // count to suggest.
         return PhraseOf(kolvex::TooLargeFileFault(dir / "p1.ptz1", 10 * kGiB + 14, fatVolume)) +
                "\n" + kolvex::NoCountFitsText;
       }},
      {"a byte more than is free", 1000, equal(3), std::nullopt, 1000 + 3 * 14 - 1,
       Outcome::Refused,
       [](const TempDir& dir) { return PhraseOf(kolvex::NoRoomFault(dir.Path(), 1042, 1041)); }},
      {"just as much as is free, on FAT", 1000, equal(3), kFatMagic, 1000 + 3 * 14, Outcome::Done,
       [](const TempDir&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // At most 1000 real bytes are written and the resize adds the rest without data, so a source
    // of 40 GiB costs next to no disk space. For the rows of 1000 bytes the resize changes
    // nothing.
    WriteFile(dir / "film.avi", PatternBytes(std::min<std::int64_t>(c.size, 1000)));
    std::filesystem::resize_file(dir / "film.avi", static_cast<std::uintmax_t>(c.size));
    // The unit of 1 keeps the free bytes exact. A larger one would round them down to whole units
    // and blur the step from 1041, refused, to 1042, which is just enough for 1000 + 3 * 14.
    VolumeFault fault({dir.Path(), c.magic, c.freeBytes, 1});
    ScriptedSplit questions;
    questions.source = dir / "film.avi";
    questions.base = dir / "p";
    questions.plan = c.plan;
    const Outcome outcome = kolvex::RunSplit(questions);
    EXPECT_EQ(outcome.kind, c.kind);
    // Compared whole, unlike in the test above, because the numbers in the hint are what is being
    // tested.
    EXPECT_EQ(PhraseOf(outcome.fault), c.text(dir));
    // Part 1 is the first file a split would make, so its absence shows that the refusal came
    // before any writing.
    EXPECT_EQ(Exists(dir / "p1.ptz1"), c.kind == Outcome::Done);
  }
}
#endif
