#pragma once

#include <string>
#include <vector>

#include "core/File.h"
#include "splitset/PartFormat.h"
#include "testkit/TempDir.h"

// Part files made directly from the format, so that tests of the join do not
// depend on the split command.

inline std::string HeaderBytes(const kolvex::PartHeader& header) {
  return std::string(header.begin(), header.end());
}

// Writes part `number` of a set of `count` with the given header fields and data.
inline void WritePart(const std::string& path, const kolvex::SetTag& tag,
                      const std::string& sourceName, int count, int number,
                      const std::string& data) {
  kolvex::PartHeader header =
      kolvex::BuildPartHeader(tag, kolvex::MakeExtensionField(sourceName), count, number);
  WriteFile(path, HeaderBytes(header) + data);
}

// Splits the file at `sourcePath` by `plan` into `base`1.ptz1, `base`2.ptz1 and
// so on, as the split command writes them; returns the part paths.
inline std::vector<std::string> WriteSplitSet(const std::string& sourcePath,
                                              const std::string& base,
                                              const kolvex::SplitPlan& plan) {
  std::string source = ReadFile(sourcePath);
  kolvex::File file = kolvex::File::OpenRead(sourcePath);
  kolvex::SetTag tag = kolvex::SampleSetTag(file, static_cast<std::int64_t>(source.size()));
  std::vector<std::string> paths;
  std::size_t offset = 0;
  for (int k = 1; k <= plan.count; ++k) {
    auto size = static_cast<std::size_t>(plan.sizes[k - 1]);
    paths.push_back(kolvex::PartFileName(base, k));
    WritePart(paths.back(), tag, sourcePath, plan.count, k, source.substr(offset, size));
    offset += size;
  }
  return paths;
}

// A source of 3000 bytes, clip.mov in `dir`, split into `count` equal parts
// beside it; returns the part paths.
inline std::vector<std::string> SplitClip(const TempDir& dir, int count) {
  WriteFile(dir / "clip.mov", PatternBytes(3000));
  return WriteSplitSet(dir / "clip.mov", dir / "clip", kolvex::MakeEqualPlan(3000, count));
}
