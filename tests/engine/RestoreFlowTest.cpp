#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/RestoreEngine.h"
#include "archive/RestoreFlow.h"
#include "core/Text.h"
#include "support/ArchiveRecords.h"
#include "support/TempDir.h"

using kolvex::Outcome;

namespace {

// Answers the restore's questions from a script and notes what was asked.
class ScriptedRestore : public kolvex::RestoreQuestions {
 public:
  std::optional<std::string> archive;
  std::optional<std::string> folder;
  std::function<void()> whileChoosingFolder = [] {};
  std::vector<std::string> asked;

  std::optional<std::string> Archive() override {
    asked.push_back("archive");
    return archive;
  }
  std::optional<std::string> Folder(const std::string&) override {
    asked.push_back("folder");
    whileChoosingFolder();
    return folder;
  }
  kolvex::Gauge& Copying(const std::string&) override {
    asked.push_back("copy");
    return gauge_;
  }

 private:
  kolvex::SilentGauge gauge_;
};

}  // namespace

// Each way out in the order the flow meets them, without a window: what was
// asked before it, how it ends, and whether the new folder was made.
TEST(RestoreFlow, EndsAtTheFirstCheckThatFailsAndAsksNothingAfterIt) {
  const char sep = kolvex::PathSeparator;
  const std::vector<std::string> upToFolder = {"archive", "folder"};
  struct Case {
    const char* what;
    std::function<void(const TempDir&, ScriptedRestore&)> prepare;
    bool commandLine;
    Outcome::Kind kind;
    std::string text;  // held by the outcome's text
    std::vector<std::string> asked;
    bool folderMade;
  };
  const Case cases[] = {
      {"no archive chosen",
       [](const TempDir&, ScriptedRestore& q) { q.archive.reset(); },
       false,
       Outcome::Cancelled,
       "",
       {"archive"},
       false},
      {"an archive that is not there, in the window",
       [](const TempDir& dir, ScriptedRestore& q) { q.archive = dir / "gone.aiof"; },
       false,
       Outcome::Cancelled,
       "",
       {"archive"},
       false},
      {"an archive that is not there, on the command line",
       [](const TempDir& dir, ScriptedRestore& q) { q.archive = dir / "gone.aiof"; },
       true,
       Outcome::Refused,
       "Нет такого файла: ",
       {"archive"},
       false},
      {"no folder chosen", [](const TempDir&, ScriptedRestore& q) { q.folder.reset(); }, false,
       Outcome::Cancelled, "", upToFolder, false},
      {"the archive moved while the folder was chosen",
       [](const TempDir& dir, ScriptedRestore& q) {
         q.whileChoosingFolder = [&dir] { std::filesystem::remove(dir / "a.aiof"); };
       },
       false, Outcome::Cancelled, "", upToFolder, false},
      {"a folder of that name",
       [](const TempDir& dir, ScriptedRestore&) { std::filesystem::create_directory(dir / "out"); },
       true, Outcome::Refused, kolvex::FolderExistsText, upToFolder, true},
      {"a folder that cannot be made",
       [](const TempDir& dir, ScriptedRestore& q) { q.folder = dir / "no/out"; }, false,
       Outcome::Failed, std::string() + sep + "no" + sep + "out", upToFolder, false},
      {"a damaged archive",
       [](const TempDir& dir, ScriptedRestore&) {
         WriteFile(dir / "a.aiof", FileRecord("x.txt", "x") + "short");
       },
       false,
       Outcome::Damaged,
       kolvex::RestoreStoppedText,
       {"archive", "folder", "copy"},
       true},
      {"a sound archive",
       [](const TempDir&, ScriptedRestore&) {},
       false,
       Outcome::Done,
       "",
       {"archive", "folder", "copy"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "a.aiof", FileRecord("x.txt", "x"));
    ScriptedRestore questions;
    questions.archive = dir / "a.aiof";
    questions.folder = dir / "out";
    c.prepare(dir, questions);
    const Outcome outcome = kolvex::RunRestore(questions, {.refuseMissingArchive = c.commandLine});
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_NE(outcome.text.find(c.text), std::string::npos) << outcome.text;
    EXPECT_EQ(questions.asked, c.asked);
    EXPECT_EQ(std::filesystem::is_directory(dir / "out"), c.folderMade);
    if (c.kind == Outcome::Done) {
      EXPECT_EQ(ReadFile(dir / "out/x.txt"), "x");
    }
  }
}
