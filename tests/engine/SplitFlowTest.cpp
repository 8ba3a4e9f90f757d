#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "splitset/Messages.h"
#include "splitset/SplitFlow.h"
#include "support/TempDir.h"

using kolvex::Outcome;

namespace {

// Answers the split's questions from a script and notes what was asked.
class ScriptedSplit : public kolvex::SplitQuestions {
 public:
  std::optional<std::string> source;
  std::optional<std::string> base;
  std::function<std::optional<kolvex::SplitPlan>(std::int64_t)> plan = [](std::int64_t size) {
    return kolvex::MakeEqualPlan(size, 3);
  };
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
  const Asked upToBase = {"source", "base"};
  const Asked upToPlan = {"source", "base", "plan"};
  struct Case {
    const char* what;
    std::function<void(const TempDir&, ScriptedSplit&)> prepare;
    bool commandLine;
    Outcome::Kind kind;
    std::string text;  // held by the outcome's text
    Asked asked;
    std::vector<std::string> parts;  // the part files there afterwards
  };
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
    WriteFile(dir / "film.avi", PatternBytes(1000));
    ScriptedSplit questions;
    questions.source = dir / "film.avi";
    questions.base = dir / "p";
    c.prepare(dir, questions);
    const Outcome outcome = kolvex::RunSplit(questions, {.refuseMissingSource = c.commandLine});
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_NE(outcome.text.find(c.text), std::string::npos) << outcome.text;
    EXPECT_EQ(questions.asked, c.asked);
    std::vector<std::string> parts;
    for (int k = 1; k <= kolvex::MaxParts; ++k) {
      const std::string name = "p" + std::to_string(k) + ".ptz1";
      if (Exists(dir / name)) parts.push_back(name);
    }
    EXPECT_EQ(parts, c.parts);
  }
}
