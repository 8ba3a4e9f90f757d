#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/PackFlow.h"
#include "support/ArchiveRecords.h"
#include "support/TempDir.h"

using kolvex::Outcome;

namespace {

// Answers the pack's questions from a script and notes what was asked.
class ScriptedPack : public kolvex::PackQuestions {
 public:
  std::vector<std::string> items;
  std::optional<std::string> archive;
  std::vector<std::string> asked;

  std::vector<std::string> Items() override {
    asked.push_back("items");
    return items;
  }
  std::optional<std::string> Archive() override {
    asked.push_back("archive");
    return archive;
  }
  kolvex::Gauge& Copying(const kolvex::EntryList&) override {
    asked.push_back("copy");
    return gauge_;
  }

 private:
  kolvex::SilentGauge gauge_;
};

}  // namespace

// Each way out in the order the flow meets them, without a window: what was
// asked before it, how it ends, and whether an archive was written.
#ifdef _WIN32
const std::string kRoot = "";          // the temporary folder's drive, whichever
const std::string kUncarried = "a😀b";  // a "\" cannot be in a name there
#else
const std::string kRoot = "/";
const std::string kUncarried = "a\\b";
#endif

TEST(PackFlow, EndsAtTheFirstCheckThatFailsAndAsksNothingAfterIt) {
  using Asked = std::vector<std::string>;
  const Asked upToArchive = {"items", "archive"};
  struct Case {
    const char* what;
    std::function<void(const TempDir&, ScriptedPack&)> prepare;
    bool commandLine;
    Outcome::Kind kind;
    std::string text;  // held by the outcome's text
    Asked asked;
    bool written;
  };
  const Case cases[] = {
      {"no items",
       [](const TempDir&, ScriptedPack& q) { q.items.clear(); },
       false,
       Outcome::Refused,
       kolvex::NoItemsText,
       {"items"},
       false},
      {"no name", [](const TempDir&, ScriptedPack& q) { q.archive = ""; }, false, Outcome::Refused,
       kolvex::NoArchiveNameText, upToArchive, false},
      {"no archive chosen", [](const TempDir&, ScriptedPack& q) { q.archive.reset(); }, false,
       Outcome::Cancelled, "", upToArchive, false},
      {"a name taken by a folder",
       [](const TempDir& dir, ScriptedPack&) { std::filesystem::create_directory(dir / "a.aiof"); },
       false, Outcome::Refused, kolvex::ArchiveExistsText, upToArchive, false},
      {"a name taken, on the command line",
       [](const TempDir& dir, ScriptedPack&) { WriteFile(dir / "a.aiof", "keep"); }, true,
       Outcome::Refused, std::string(kolvex::ArchiveExistsText) + "\n" + kRoot, upToArchive, false},
      {"a name the archive cannot carry",
       [](const TempDir& dir, ScriptedPack& q) {
         WriteFile(dir / kUncarried, "");
         q.items = {dir / kUncarried};
       },
       false, Outcome::Refused, kUncarried, upToArchive, false},
      {"sound items",
       [](const TempDir&, ScriptedPack&) {},
       false,
       Outcome::Done,
       "",
       {"items", "archive", "copy"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "x.txt", "x");
    ScriptedPack questions;
    questions.items = {dir / "x.txt"};
    questions.archive = dir / "a.aiof";
    c.prepare(dir, questions);
    const Outcome outcome = kolvex::RunPack(questions, {.nameTakenArchive = c.commandLine});
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_NE(outcome.text.find(c.text), std::string::npos) << outcome.text;
    EXPECT_EQ(questions.asked, c.asked);
    if (c.written) {
      EXPECT_EQ(ReadFile(dir / "a.aiof"), FileRecord("x.txt", "x"));
    } else {
      EXPECT_FALSE(std::filesystem::is_regular_file(dir / "a.aiof") &&
                   ReadFile(dir / "a.aiof") != "keep");
    }
  }
}
