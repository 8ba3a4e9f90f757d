// Splits one file into three equal parts through the engine's split alone, with
// a gauge nobody watches, and prints the seconds it took: the baseline for the
// window's split of the same file.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "splitset/SplitFlow.h"

namespace {

// The split's questions, answered with the two names given and three equal parts.
class BenchSplit : public kolvex::SplitQuestions {
 public:
  BenchSplit(std::string source, std::string base)
      : source_(std::move(source)), base_(std::move(base)) {}

  std::optional<std::string> Source() override { return source_; }
  std::optional<std::string> BaseName(const std::string&) override { return base_; }
  std::optional<kolvex::SplitPlan> Plan(std::int64_t size) override {
    return kolvex::MakeEqualPlan(size, 3);
  }
  kolvex::Gauge& Copying(const kolvex::SplitSource&) override { return gauge_; }

 private:
  std::string source_;
  std::string base_;
  kolvex::SilentGauge gauge_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: engine_split_bench SOURCE BASE\n");
    return 2;
  }
  BenchSplit questions(argv[1], argv[2]);
  const auto start = std::chrono::steady_clock::now();
  const kolvex::Outcome outcome = kolvex::RunSplit(questions, {.refuseMissingSource = true});
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (outcome.kind != kolvex::Outcome::Done) {
    // Plainly worded: enough for whoever runs the benchmark to see what stopped it.
    const kolvex::Fault& fault = outcome.fault;
    const std::string said = fault.what == kolvex::Fault::Phrased
                                 ? kolvex::PhrasedText(fault)
                                 : std::string(fault.phrase) + " " + fault.path;
    std::fprintf(
        stderr, "%s\n",
        fault.what == kolvex::Fault::None ? "the split did not run to its end" : said.c_str());
    return 1;
  }
  std::printf("%.6f\n", took.count());
  return 0;
}
