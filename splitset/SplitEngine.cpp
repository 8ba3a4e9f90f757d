#include "splitset/SplitEngine.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "core/Folder.h"
#include "core/Text.h"
#include "core/Unfinished.h"
#include "splitset/JoinEngine.h"
#include "splitset/Messages.h"
#include "splitset/PartDigests.h"

namespace kolvex {

namespace {

SplitRefusal NameExists(const std::string& name) {
  return {{.what = Fault::NameTaken, .path = name}};
}

}  // namespace

std::string OfferedSplitBase(std::string_view sourcePath) {
  return WithoutExtension(FileNameOf(sourcePath));
}

std::variant<SplitSource, SplitRefusal> PrepareSplit(const std::string& sourcePath,
                                                     std::string_view base) {
  std::string first = PartFileName(base, 1);
  if (PathTaken(first)) return NameExists(first);

  SplitSource source;
  source.path = sourcePath;
  {
    File file = File::OpenRead(sourcePath);
    source.size = file.SizeAtOpen();
    source.identity = file.IdentityAtOpen();
    if (source.size >= MinSplitSize) source.tag = SampleSetTag(file, source.size);
  }
  if (source.size < MinSplitSize) {
    return SplitRefusal{Phrased(TooSmallFileText)};
  }
  source.extension = MakeExtensionField(sourcePath);
  // Parts the join would refuse as damaged are worth nothing.
  if (!IsSoundExtensionField(source.extension)) {
    return SplitRefusal{Phrased(UnstorableExtensionText)};
  }
  return source;
}

bool IsExecutablePlan(const SplitPlan& plan, std::int64_t size) {
  if (plan.count < MinParts || plan.count > MaxParts) return false;
  auto end = plan.sizes.begin() + plan.count;
  return std::all_of(plan.sizes.begin(), end, [](std::int64_t s) { return s > 0; }) &&
         std::accumulate(plan.sizes.begin(), end, std::int64_t{0}) == size;
}

std::optional<SplitRefusal> CheckPartNames(std::string_view base, int count) {
  for (int k = 1; k <= count; ++k) {
    std::string name = PartFileName(base, k);
    if (PathTaken(name)) return NameExists(name);
  }
  return std::nullopt;
}

std::string SplitChecksumPath(std::string_view base) {
  return std::string(base) + std::string(ChecksumFileEnding);
}

bool WriteParts(const SplitSource& source, std::string_view base, const SplitPlan& plan,
                Gauge& gauge, CopyBuffer& buffer, std::vector<ChecksumLine>* sums) {
  File input = File::OpenRead(source.path);
  // Parts cut to a size the source no longer has, or carrying the tag of another
  // file, would join into something else.
  if (input.IdentityAtOpen() != source.identity) {
    throw FileError(FileFault{.shape = FileFault::Replaced, .path = source.path});
  }
  if (input.SizeAtOpen() != source.size) input.FailResized(source.size);
  const FolderOnDevice folder(FolderPartOf(base));
  gauge.SetTotal(source.size);
  std::int64_t done = 0;  // over the whole source, never restarted between parts
  bool stopped = false;
  std::optional<PartDigests> digests;
  if (sums != nullptr) digests.emplace(buffer);
  std::vector<ChecksumLine> lines(1);
  for (int k = 1; k <= plan.count && !stopped; ++k) {
    PartHeader header = BuildPartHeader(source.tag, source.extension, plan.count, k);
    // Never over anything that took the name since it was checked.
    File part = File::CreateNew(PartFileName(base, k));
    try {
      part.WriteAll(header.data(), header.size());
      if (digests) digests->BeginPart(header);
      stopped = BlockCopy(input, part, plan.sizes[k - 1], done, buffer, gauge);
      if (digests) lines.push_back({digests->EndPart(), FileNameOf(part.Path())});
      // Also after a stop: what stays is on the device when the split ends.
      part.Flush();
      part.Close();
    } catch (const FileError& error) {
      // A last part cut short would join without a word: a set of two can be
      // cut anywhere.
      DiscardUnfinished(part, folder, error, UnfinishedPartText);
    }
  }
  folder.FlushNames();
  if (digests && !stopped) {
    const PartHeader first = BuildPartHeader(source.tag, source.extension, plan.count, 1);
    lines.front() = {digests->Whole(), FileNameOf(JoinedFilePath(FileNameOf(base), first))};
    *sums = std::move(lines);
  }
  return stopped;
}

}  // namespace kolvex
