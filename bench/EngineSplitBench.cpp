// Splits one file into three equal parts through the engine alone, with a gauge
// nobody watches, and prints the seconds it took: the baseline for the window's
// split of the same file.
#include <chrono>
#include <cstdio>
#include <string>
#include <variant>

#include "splitset/SplitEngine.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: engine_split_bench SOURCE BASE\n");
    return 2;
  }
  const std::string sourcePath = argv[1];
  const std::string base = argv[2];
  try {
    const auto start = std::chrono::steady_clock::now();
    auto prepared = kolvex::PrepareSplit(sourcePath, base);
    if (const auto* refusal = std::get_if<kolvex::SplitRefusal>(&prepared)) {
      std::fprintf(stderr, "%s\n", refusal->text.c_str());
      return 1;
    }
    const auto& source = std::get<kolvex::SplitSource>(prepared);
    const kolvex::SplitPlan plan = kolvex::MakeEqualPlan(source.size, 3);
    if (auto refusal = kolvex::CheckPartNames(base, plan.count)) {
      std::fprintf(stderr, "%s\n", refusal->text.c_str());
      return 1;
    }
    kolvex::CopyBuffer buffer;
    kolvex::SilentGauge gauge;
    kolvex::WriteParts(source, base, plan, gauge, buffer);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%.6f\n", took.count());
  } catch (const kolvex::FileError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
