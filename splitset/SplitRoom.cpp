/*
 * Compares the part files a plan would write with what the target volume can take: first each file
 * against the size limit, then their total against the room. CheckPartsFit drives this; when a
 * single part is too large it asks FittingCutHint for a way out, which tries larger counts through
 * FewestPartsWithin. Sizes in a plan are data only, so PartHeaderSize is added wherever a file is
 * meant.
 */
#include "splitset/SplitRoom.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "core/Room.h"
#include "splitset/Messages.h"

namespace kolvex {

namespace {

SplitPlan EvenPlan(std::int64_t size, int count) {
  return count == 2 ? MakeCutPlan(size, size / 2) : MakeEqualPlan(size, count);
}

// How to cut so that every part fits in `largest` bytes, after a refusal of `plan`.
Fault FittingCutHint(const SplitPlan& plan, std::int64_t size, std::int64_t largest) {
  if (plan.count == 2) {
    // Both parts' data at most largest less a header: the first between these.
    const std::int64_t most = largest - PartHeaderSize;
    // With size 100 and most 60 the first part may take 40 to 60 bytes; at 39 the second would
    // need 61. The bounds 1 and size - 1 keep both parts from being empty, and low > high means no
    // cut in two will do.
    const std::int64_t low = std::max<std::int64_t>(size - most, 1);
    const std::int64_t high = std::min<std::int64_t>(most, size - 1);
    if (low <= high) return Phrased(FittingCutText, {NumberValue(low), NumberValue(high)});
  }
  // The search starts one above the refused count; after a plan of 7 it has nothing to try and
  // gives nothing.
  if (std::optional<SplitPlan> fewest = FewestPartsWithin(size, largest, plan.count + 1)) {
    return Phrased(fewest->count < 5 ? MorePartsText : ManyMorePartsText,
                   {NumberValue(fewest->count)});
  }
  return Phrased(NoCountFitsText);
}

}  // namespace

std::int64_t LargestPartFile(const SplitPlan& plan) {
  return *std::max_element(plan.sizes.begin(), plan.sizes.begin() + plan.count) + PartHeaderSize;
}

std::optional<SplitPlan> FewestPartsWithin(std::int64_t size, std::int64_t largest, int from) {
  for (int count = std::max(from, 2); count <= MaxParts; ++count) {
    SplitPlan plan = EvenPlan(size, count);
    if (IsExecutablePlan(plan, size) && LargestPartFile(plan) <= largest) return plan;
  }
  return std::nullopt;
}

std::optional<SplitRefusal> CheckPartsFit(std::string_view base, const SplitPlan& plan) {
  const std::optional<WriteTarget> target = TargetOf(std::string(base));
  if (!target) return std::nullopt;
  // Entries of sizes past plan.count are not part of the plan, here and in LargestPartFile.
  const std::int64_t size =
      std::accumulate(plan.sizes.begin(), plan.sizes.begin() + plan.count, std::int64_t{0});
  for (int k = 1; k <= plan.count; ++k) {
    const std::int64_t part = plan.sizes[k - 1] + PartHeaderSize;
    if (std::optional<Fault> refusal = CheckFileSize(*target, PartFileName(base, k), part)) {
      // Reads largestFile without a test, relying on CheckFileSize to refuse only where the volume
      // has a limit.
      Fault hint = FittingCutHint(plan, size, *target->volume.largestFile);
      refusal->Add("\n" + hint.pattern, std::move(hint.values));
      return SplitRefusal{std::move(*refusal)};
    }
  }
  if (auto refusal = CheckRoom(*target, size + PartHeaderSize * plan.count)) {
    return SplitRefusal{std::move(*refusal)};
  }
  return std::nullopt;
}

}  // namespace kolvex
