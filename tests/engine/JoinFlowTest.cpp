/*
 * Runs the whole join through RunJoin without a window, with a scripted object giving the answers
 * a user would give. Hooks in that object change files while a question is open or right before
 * the copy, so a test can place a disturbance between two steps of the flow. The options choose
 * whether the parts are found automatically or asked for, and how much of the set is judged before
 * the output comes into play. The tests then compare the kind of outcome, the fault's words and
 * path, and whether out.bin exists; the log of questions shows how far a run came.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/File.h"
#include "core/Room.h"
#include "splitset/JoinEngine.h"
#include "splitset/JoinFlow.h"
#include "splitset/PartChecks.h"
#include "support/FaultPhrase.h"
#include "support/PartFiles.h"
#include "testkit/TempDir.h"
#ifndef _WIN32
#include "support/VolumeFault.h"
#endif

using kolvex::Outcome;

namespace {

// Answers the join's questions from a script and notes what was asked.
class ScriptedJoin : public kolvex::JoinQuestions {
 public:
  // An empty answer to either question stands for a user who gave up.
  std::optional<std::string> first;
  std::optional<std::string> output;
  bool byHand = true;
  // Runs while the question about the parts is open: after the output was named, before the parts
  // are judged.
  std::function<void()> onByHand = [] {};
  // Runs once the set is judged, right before its copy.
  std::function<void()> onCopying = [] {};
  std::vector<std::string> asked;

  std::optional<std::string> FirstPart() override {
    // Each question is noted before it is answered, so one that ends the flow is in the log too.
    asked.push_back("first");
    return first;
  }
  std::optional<std::string> Output(const std::string&, const kolvex::PartHeader&) override {
    asked.push_back("output");
    return output;
  }
  std::optional<std::vector<std::string>> PartsByHand(const std::string&,
                                                      const kolvex::PartHeader& header) override {
    asked.push_back("by hand");
    onByHand();
    // The hook has run by now, so a script can change files and still give up.
    if (!byHand) return std::nullopt;
    std::vector<std::string> parts;
    // Reads the count without a check, which holds because the flow refuses a bad count digit
    // before it asks this. For a count of 3 and p1.ptz1 the answer is p1, p2 and p3.ptz1.
    for (int k = 1; k <= *kolvex::PartCountOf(header); ++k) {
      parts.push_back(kolvex::SiblingPartPath(*first, k));
    }
    return parts;
  }
  kolvex::Gauge& Copying(std::span<const kolvex::PartLook>) override {
    asked.push_back("copy");
    onCopying();
    // The gauge is a member because the copy goes on using this reference after the call returns.
    return gauge_;
  }

 private:
  kolvex::SilentGauge gauge_;
};

// The four ways through the flow. They stand at namespace scope because the case tables keep
// references to them, and one test tells them apart by address.
const kolvex::JoinOptions kWindow{};
const kolvex::JoinOptions kWindowByHand{.automatic = false};
const kolvex::JoinOptions kCommandLine{.judgeSetBeforeOutput = true};
const kolvex::JoinOptions kCommandLineByHand{.automatic = false, .judgeSetBeforeOutput = true};

// Joins the parts p1 to p3.ptz1 of film.bin, split in `dir`, into out.bin, as
// `prepare` leaves them and the questions.
Outcome JoinSetOfThree(const TempDir& dir, ScriptedJoin& questions,
                       const std::function<void(const TempDir&, ScriptedJoin&)>& prepare,
                       const kolvex::JoinOptions& options) {
  WriteFile(dir / "film.bin", PatternBytes(1200));
  // 1200 bytes in three equal parts are 400 bytes of data each, the length the tests use when they
  // put another part in place of one of these.
  WriteSplitSet(dir / "film.bin", dir / "p", kolvex::MakeEqualPlan(1200, 3));
  questions.first = dir / "p1.ptz1";
  questions.output = dir / "out.bin";
  // Comes last, so that it can change the finished parts as well as the answers set just above.
  prepare(dir, questions);
  return kolvex::RunJoin(questions, options);
}

// Part 2 of the set `dir`/p1.ptz1 belongs to, its data and extension as given.
void WritePart2(const TempDir& dir, const std::string& sourceName, const std::string& data) {
  // Part 1 must still have its whole header, or value() throws. Taking the tag from it makes the
  // new part pass as one of the same set.
  const kolvex::PartHeader first = kolvex::ReadPartHeader(dir / "p1.ptz1").value();
  WritePart(dir / "p2.ptz1", kolvex::TagOf(first), sourceName, 3, 2, data);
}

}  // namespace

// Each way out in the order the flow meets them, without a window, for the
// window's order and the command line's stricter one: what was asked before
// it, how it ends, and whether the joined file exists.
TEST(JoinFlow, EndsAtTheFirstCheckThatFailsAndAsksNothingAfterIt) {
  using Asked = std::vector<std::string>;
  // The questions of a run with automatic parts that reaches the copy.
  const Asked all = {"first", "output", "copy"};
  struct Case {
    const char* what;
    std::function<void(const TempDir&, ScriptedJoin&)> prepare;
    // A reference, so a row must name an option set that outlives the table.
    const kolvex::JoinOptions& options;
    Outcome::Kind kind;
    std::string text;  // the fault's phrase
    Asked asked;
    bool output;             // the joined file exists afterwards
    std::string named = {};  // the part the fault names
  };
  const auto taken = [](const TempDir& dir, ScriptedJoin&) { WriteFile(dir / "out.bin", "x"); };
  const auto missing = [](const TempDir& dir, ScriptedJoin&) {
    std::filesystem::remove(dir / "p3.ptz1");
  };
  // Part 2 of a source of the same tag and size, of another kind.
  const auto anotherExtension = [](const TempDir& dir, ScriptedJoin&) {
    // Keeps the tag, the count, the number and the 400 bytes of data, so neither the tag nor the
    // size can be what refuses this part.
    WritePart2(dir, "film.iso", std::string(400, 'z'));
  };
  const auto foreign = [](const TempDir& dir, ScriptedJoin&) {
    // Here the extension, count, number and size all fit and the tag does not. The window's order
    // notices this in the copy, after out.bin was begun, and so has to remove it again; the
    // command line's order notices it before that.
    WritePart(dir / "p3.ptz1", {9, 9, 9, 9, 9}, "film.bin", 3, 3, std::string(400, 'z'));
  };
  // Rows with the same fault under both orders show where they part. With p3 gone, the window has
  // asked "first" and "output" by the time it refuses, the command line just "first".
  const Case cases[] = {
      {"no first part",
       [](const TempDir&, ScriptedJoin& q) { q.first.reset(); },
       kWindow,
       Outcome::Cancelled,
       "",
       {"first"},
       false},
      {"a first part that is not there",
       [](const TempDir& dir, ScriptedJoin& q) { q.first = dir / "gone.ptz1"; },
       kWindow,
       Outcome::Cancelled,
       "",
       {"first"},
       false},
      {"a first part too short for a header",
       [](const TempDir& dir, ScriptedJoin&) { WriteFile(dir / "p1.ptz1", "short"); },
       kWindow,
       Outcome::Refused,
       kolvex::NoPartsText,
       {"first"},
       false},
      {"a count of one, which no split writes",
       [](const TempDir& dir, ScriptedJoin&) {
         // The digit 1 is a proper digit but too small for a count; the 9 in the next row is too
         // large.
         WritePart(dir / "p1.ptz1", {1, 2, 3, 4, 5}, "film.bin", 1, 1, "data");
       },
       kWindow,
       Outcome::Refused,
       kolvex::PartFaultText(kolvex::PartFault::BadCount),
       {"first"},
       false},
      {"a bad count digit, named on the command line",
       [](const TempDir& dir, ScriptedJoin&) {
         WritePart(dir / "p1.ptz1", {1, 2, 3, 4, 5}, "film.bin", 9, 1, "data");
       },
       kCommandLine,
       Outcome::Refused,
       kolvex::PartFaultText(kolvex::PartFault::BadCount),
       {"first"},
       false,
       "p1.ptz1"},
      {"an output name taken, in the window before the parts",
       taken,
       kWindow,
       Outcome::Refused,
       kolvex::NameTakenText,
       {"first", "output"},
       true},
      {"a missing part, in the window after the output",
       missing,
       kWindow,
       Outcome::Refused,
       kolvex::NoPartsText,
       {"first", "output"},
       false,
       "p3.ptz1"},
      {"a missing part, on the command line before the output",
       missing,
       kCommandLine,
       Outcome::Refused,
       kolvex::NoPartsText,
       {"first"},
       false,
       "p3.ptz1"},
      {"a part with another extension, in the window before the output exists",
       anotherExtension,
       kWindow,
       Outcome::Refused,
       kolvex::ExtensionDiffersText,
       {"first", "output"},
       false,
       "p2.ptz1"},
      {"a part with another extension, on the command line",
       anotherExtension,
       kCommandLine,
       Outcome::Refused,
       kolvex::ExtensionDiffersText,
       {"first", "output"},
       false,
       "p2.ptz1"},
      {"a foreign part, in the window met by the copy", foreign, kWindow, Outcome::Refused,
       kolvex::NoPartsText, all, false},
      {"a foreign part, on the command line before the output exists",
       foreign,
       kCommandLine,
       Outcome::Refused,
       kolvex::NoPartsText,
       {"first", "output"},
       false},
      {"a sound set", [](const TempDir&, ScriptedJoin&) {}, kWindow, Outcome::Done, "", all, true},
      {"parts by hand, given up",
       [](const TempDir&, ScriptedJoin& q) { q.byHand = false; },
       kWindowByHand,
       Outcome::Cancelled,
       "",
       {"first", "output", "by hand"},
       false},
      {"parts by hand, an output made meanwhile",
       [](const TempDir& dir, ScriptedJoin& q) {
         // The name was free when the output was asked for and is taken while the parts are
         // chosen. The flow therefore has to look at it again after this question, or it would go
         // on to the copy with a name in use.
         q.onByHand = [&dir] { WriteFile(dir / "out.bin", "x"); };
       },
       kWindowByHand,
       Outcome::Refused,
       kolvex::NameTakenText,
       {"first", "output", "by hand"},
       true},
      {"parts by hand",
       [](const TempDir&, ScriptedJoin&) {},
       kWindowByHand,
       Outcome::Done,
       "",
       {"first", "output", "by hand", "copy"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ScriptedJoin questions;
    const Outcome outcome = JoinSetOfThree(dir, questions, c.prepare, c.options);
    EXPECT_EQ(outcome.kind, c.kind);
    // Without a named part just the beginning of the phrase is compared, as more may follow it. An
    // empty text therefore matches any phrase, and those rows rest on the kind and the questions
    // asked.
    if (c.named.empty()) {
      EXPECT_EQ(PhraseOf(outcome.fault).substr(0, c.text.size()), c.text)
          << PhraseOf(outcome.fault);
    } else {
      EXPECT_EQ(PhraseOf(outcome.fault), c.text);
      EXPECT_EQ(outcome.fault.path, dir / c.named);
    }
    EXPECT_EQ(questions.asked, c.asked);
    // A file here need not come from the join: in the rows with a taken name it is the one the
    // test put there.
    EXPECT_EQ(Exists(dir / "out.bin"), c.output);
    if (c.kind == Outcome::Done) {
      EXPECT_EQ(ReadFile(dir / "out.bin"), ReadFile(dir / "film.bin"));
    }
  }
}

#ifndef _WIN32
// A joined file larger than FAT holds, or than the folder has room for, is
// refused before it exists, in the window's order and the command line's; one
// that just fits is joined.
TEST(JoinFlow, AJoinedFileThatWouldNotFitIsRefusedBeforeItExists) {
  // The 64-bit type carries over into 3 * kGiB and 6 * kGiB, which do not fit in 32 bits.
  constexpr std::int64_t kGiB = std::int64_t{1} << 30;
  // Serves to build the expected words; the flow has to come to the same volume by itself.
  const kolvex::Volume fatVolume{.largestFile = kolvex::FatLargestFile, .kind = "FAT"};
  struct Case {
    const char* what;
    std::int64_t partData;  // each of the two parts'; a large one is sparse
    std::optional<long> magic;
    std::optional<std::int64_t> freeBytes;
    Outcome::Kind kind;
    std::function<std::string(const TempDir&)> text;
  };
  // The limits apply to the joined file, not to a part: 3 GiB fits on FAT, twice that does not.
  // Two parts of 500 bytes need 1000, so 999 free bytes refuse the join and 1000 allow it. The
  // headers do not count, as they are not copied to the output.
  const Case cases[] = {
      {"past FAT's limit", 3 * kGiB, kFatMagic, std::nullopt, Outcome::Refused,
       [&](const TempDir& dir) {
         return PhraseOf(kolvex::TooLargeFileFault(dir / "out.bin", 6 * kGiB, fatVolume));
       }},
      {"a byte more than is free", 500, std::nullopt, 999, Outcome::Refused,
       [](const TempDir& dir) { return PhraseOf(kolvex::NoRoomFault(dir.Path(), 1000, 999)); }},
      {"just as much as is free, on FAT", 500, kFatMagic, 1000, Outcome::Done,
       [](const TempDir&) { return std::string(); }},
  };
  for (const Case& c : cases) {
    for (const kolvex::JoinOptions* options : {&kWindow, &kCommandLine}) {
      SCOPED_TRACE(std::string(c.what) + (options == &kWindow ? ", window" : ", command line"));
      TempDir dir;
      for (int k = 1; k <= 2; ++k) {
        const std::string part = dir / ("p" + std::to_string(k) + ".ptz1");
        // Writes at most 500 real bytes, so that a part of 3 GiB costs neither memory nor time.
        WritePart(part, {1, 2, 3, 4, 5}, "film.bin", 2, k,
                  PatternBytes(std::min<std::int64_t>(c.partData, 500), k));
        // Stretches the file to its full length, 14 bytes of header plus the data. For 500 bytes
        // of data it already has that length and nothing changes.
        std::filesystem::resize_file(part, static_cast<std::uintmax_t>(14 + c.partData));
      }
      // Made once the parts are written, and kept alive while the join runs.
      VolumeFault fault({dir.Path(), c.magic, c.freeBytes, 1});
      ScriptedJoin questions;
      questions.first = dir / "p1.ptz1";
      questions.output = dir / "out.bin";
      const Outcome outcome = kolvex::RunJoin(questions, *options);
      EXPECT_EQ(outcome.kind, c.kind);
      EXPECT_EQ(PhraseOf(outcome.fault), c.text(dir));
      // A refusal must come before the output is created, so nothing may be left under its name.
      EXPECT_EQ(Exists(dir / "out.bin"), c.kind == Outcome::Done);
    }
  }
}
#endif

// The parts are joined through the files their judging opened. What happens to
// a part's name afterwards does not reach the join; a change of its size ends
// the join as an error naming the part, and the output, which would read as
// whole, goes. A part that turned into something else than a file before it
// was judged is named as such.
TEST(JoinFlow, JoinsThePartsAsTheyWereJudged) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&, ScriptedJoin&)> prepare;
    const kolvex::JoinOptions& options;
    Outcome::Kind kind;
    std::string says;  // held by the outcome's text, after the path of part 2
  };
  // Grows the part after its size was noted in the judging and before the copy reads it.
  const auto grown = [](const TempDir& dir, ScriptedJoin& q) {
    q.onCopying = [&dir] { WriteFile(dir / "p2.ptz1", ReadFile(dir / "p2.ptz1") + "more"); };
  };
  // The new part has the same tag, extension and length, so no check could tell it from the old
  // one. Only the bytes of out.bin show which of the two was read.
  const auto replaced = [](const TempDir& dir, ScriptedJoin& q) {
    q.onCopying = [&dir] {
      std::filesystem::rename(dir / "p2.ptz1", dir / "judged");
      WritePart2(dir, "film.bin", std::string(400, 'z'));
    };
  };
  // Acts during the question about the parts, which comes before they are judged, so it takes
  // effect with the by-hand options alone.
  const auto intoAFolder = [](const TempDir& dir, ScriptedJoin& q) {
    q.onByHand = [&dir] {
      std::filesystem::remove(dir / "p2.ptz1");
      std::filesystem::create_directory(dir / "p2.ptz1");
    };
  };
  // The two orders answer a folder differently: the command line fails and says it is no regular
  // file, the window refuses it like a part that was not found.
  std::vector<Case> cases = {
      {"grown, in the window", grown, kWindow, Outcome::Failed, "» изменился во время работы"},
      {"grown, on the command line", grown, kCommandLine, Outcome::Failed,
       "» изменился во время работы"},
      {"cut short",
       [](const TempDir& dir, ScriptedJoin& q) {
         // 20 bytes leave the 14 of the header and 6 of the 400 of data, so the part is still
         // recognisable and just its data runs out.
         q.onCopying = [&dir] { std::filesystem::resize_file(dir / "p2.ptz1", 20); };
       },
       kWindow, Outcome::Failed, "» короче, чем ожидалось"},
      {"another put under the name of part 2", replaced, kCommandLine, Outcome::Done, ""},
      {"a folder, on the command line", intoAFolder, kCommandLineByHand, Outcome::Failed,
       std::string("»: ") + kolvex::NotRegularFileReason},
      {"a folder, in the window", intoAFolder, kWindowByHand, Outcome::Refused, ""},
  };
#ifndef _WIN32
  // Opening a FIFO for reading normally waits until something opens it for writing, so a flow that
  // simply opened it would hang this test instead of failing it.
  cases.push_back({"a FIFO",
                   [](const TempDir& dir, ScriptedJoin& q) {
                     q.onByHand = [&dir] {
                       std::filesystem::remove(dir / "p2.ptz1");
                       // ASSERT_EQ leaves just this lambda when it fails; the join then goes on
                       // with part 2 missing.
                       ASSERT_EQ(::mkfifo((dir / "p2.ptz1").c_str(), 0600), 0);
                     };
                   },
                   kCommandLineByHand, Outcome::Failed,
                   std::string("»: ") + kolvex::NotRegularFileReason});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ScriptedJoin questions;
    const Outcome outcome = JoinSetOfThree(dir, questions, c.prepare, c.options);
    EXPECT_EQ(outcome.kind, c.kind);
    switch (c.kind) {
      case Outcome::Done:
        // For the replaced part this is the real check: the 'z' bytes now under its name must not
        // be in the output.
        EXPECT_EQ(ReadFile(dir / "out.bin"), ReadFile(dir / "film.bin"));
        break;
      case Outcome::Refused:
        EXPECT_EQ(PhraseOf(outcome.fault), kolvex::NoPartsText);
        EXPECT_EQ(outcome.fault.path, dir / "p2.ptz1");
        break;
      // Takes the rows that end as Failed. The automatic ones fail in the copy, with the output
      // begun; the by-hand ones fail in the judging, before there is an output.
      default: {
        // The text in the table starts with the closing quote, so that the path and the reason are
        // matched as one piece and the reason is tied to part 2.
        const std::string part = "«" + (dir / "p2.ptz1") + c.says;
        const std::string words = PhraseOf(outcome.fault);
        EXPECT_NE(words.find(part), std::string::npos) << words;
        // The output is gone, and the error says so, when it was made.
        const bool made = c.options.automatic;
        EXPECT_EQ(words.find(kolvex::UnfinishedJoinedFileText) != std::string::npos, made) << words;
        EXPECT_FALSE(Exists(dir / "out.bin"));
      }
    }
  }
}
