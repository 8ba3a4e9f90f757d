#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "splitset/PartFormat.h"
#include "splitset/SplitEngine.h"

// Whether the parts of a split fit where they go, judged before the first part
// exists, and the counts of parts that would.
namespace kolvex {

// The largest part file a plan writes, header included.
std::int64_t LargestPartFile(const SplitPlan& plan);

// The plan of the fewest parts, `from` to 7, whose every part file is at most
// `largest` bytes: two parts cut at half, as the choice of two equal parts
// cuts, or equal parts; nothing when seven are not enough.
std::optional<SplitPlan> FewestPartsWithin(std::int64_t size, std::int64_t largest, int from = 2);

// Refuses a plan whose parts, named after `base`, would not fit in its folder:
// a part larger than the file system holds (with the cut or the count of
// parts that would fit), or more bytes than it has free.
std::optional<SplitRefusal> CheckPartsFit(std::string_view base, const SplitPlan& plan);

}  // namespace kolvex
