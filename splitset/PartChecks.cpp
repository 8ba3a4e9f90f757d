/*
 * Judges part files by header, identity and size before a join writes anything. CheckFirstPart
 * vets the part a join starts from. JudgeSet then looks at the paths in order, hands each look to
 * JudgePart together with the looks before it, and turns to JudgeSizes only when no part was at
 * fault. Faults travel as PartFault values and become user texts only in the two text functions.
 */
#include "splitset/PartChecks.h"

#include <algorithm>
#include <vector>

#include "core/Text.h"
#include "splitset/JoinEngine.h"
#include "splitset/Messages.h"

namespace kolvex {

namespace {

// Whether the file name (not a folder above it) holds `digit` where the split
// puts the part digit.
bool NameCarriesNumber(std::string_view path, std::uint8_t digit) {
  // Putting the digit where it already stands changes nothing, so an unchanged name proves the
  // match: "photo3.ptz1" stays the same for '3' but not for '2'.
  std::string name = FileNameOf(path);
  if (CharCount(name) < PartDigitFromEnd) return false;
  return ReplaceCharFromEnd(name, PartDigitFromEnd, static_cast<char>(digit)) == name;
}

}  // namespace

const char* PartFaultText(PartFault fault) {
  switch (fault) {
    case PartFault::NoHeader:
    case PartFault::Foreign:
      return NoPartsText;
    case PartFault::BadCount:
      return BadPartCountText;
    case PartFault::BadNumber:
      return BadPartNumberText;
    case PartFault::BadExtension:
      return BadExtensionText;
    case PartFault::Renamed:
      return RenamedPartText;
    case PartFault::SameFile:
      return SameFileTwiceText;
    case PartFault::Taken:
      return PartChosenText;
    case PartFault::CountDiffers:
      return CountDiffersText;
    case PartFault::ExtensionDiffers:
      return ExtensionDiffersText;
    case PartFault::OutOfPlace:
      return OutOfPlaceText;
    case PartFault::Incomplete:
      return IncompleteSetText;
  }
  // Reached only by a value outside the enumerators, as each case above returns.
  return NoPartsText;
}

const char* ChosenPartFaultText(PartFault fault) {
  if (fault == PartFault::NoHeader || fault == PartFault::Foreign) return ForeignPartText;
  return PartFaultText(fault);
}

std::optional<PartFault> CheckFirstPart(std::string_view path, const PartHeader& header,
                                        bool automatic) {
  // The count comes first because the number can only be checked against it.
  std::optional<int> count = PartCountOf(header);
  if (!count) return PartFault::BadCount;
  if (!IsSoundExtensionField(ExtensionFieldOf(header))) return PartFault::BadExtension;
  if (!PartNumberOf(header, *count)) return PartFault::BadNumber;
  if (automatic && !NameCarriesNumber(path, header[NumberDigitOffset])) return PartFault::Renamed;
  return std::nullopt;
}

PartLook LookAtPart(const std::string& path) {
  PartLook look;
  look.path = path;
  // Opened inside the look itself, so the handle lives as long as the look does.
  File& file = look.file.emplace(File::OpenRead(path));
  look.identity = file.IdentityAtOpen();
  PartHeader header{};
  // A file of exactly 14 bytes still has a header, with dataSize 0; a shorter one leaves the
  // header empty.
  if (file.ReadSome(header.data(), header.size()) == header.size()) {
    look.header = header;
    look.dataSize = file.SizeAtOpen() - PartHeaderSize;
  }
  return look;
}

PartVerdict JudgePart(const PartLook& part, const PartHeader& first,
                      std::span<const PartLook> taken, std::optional<int> place) {
  if (!part.header) return {0, PartFault::NoHeader};
  const PartHeader& header = *part.header;
  if (TagOf(header) != TagOf(first)) return {0, PartFault::Foreign};
  const std::optional<int> count = PartCountOf(first);
  const std::optional<int> number = count ? PartNumberOf(header, *count) : std::nullopt;
  // A number digit outside the set's range reads as 0, the place reported with the faults below.
  const int read = number.value_or(0);
  const auto same = std::find_if(taken.begin(), taken.end(),
                                 [&](const PartLook& t) { return t.identity == part.identity; });
  // Tested before the numbers, so that one file under two names is reported as SameFile and not as
  // a clash of numbers.
  if (same != taken.end()) {
    return {read, same->path == part.path ? PartFault::Taken : PartFault::SameFile};
  }
  if (header[CountDigitOffset] != first[CountDigitOffset]) return {read, PartFault::CountDiffers};
  if (place) {
    // Here a bad digit is OutOfPlace too: place 3 accepts '3' and nothing else.
    if (header[NumberDigitOffset] != '0' + *place) return {read, PartFault::OutOfPlace};
  } else {
    if (!number) return {0, PartFault::BadNumber};
    if (std::any_of(taken.begin(), taken.end(), [&](const PartLook& t) {
          return t.header && (*t.header)[NumberDigitOffset] == header[NumberDigitOffset];
        })) {
      return {read, PartFault::Taken};
    }
  }
  // Damage is tested before difference, so a damaged field is not reported as coming from another
  // split.
  if (!IsSoundExtensionField(ExtensionFieldOf(header))) return {read, PartFault::BadExtension};
  if (ExtensionFieldOf(header) != ExtensionFieldOf(first)) {
    return {read, PartFault::ExtensionDiffers};
  }
  return {read, std::nullopt};
}

SizesVerdict JudgeSizes(std::span<const PartLook> parts) {
  const auto count = static_cast<std::int64_t>(parts.size());
  if (count < 3) return SizesVerdict::Unknowable;
  const std::int64_t equal = parts.front().dataSize;
  for (std::size_t k = 1; k + 1 < parts.size(); ++k) {
    if (parts[k].dataSize != equal) return SizesVerdict::Unfit;
  }
  const std::int64_t extra = parts.back().dataSize - equal;
  // 1000 bytes in 3 parts give 333, 333 and 334, so extra is 1; a remainder of 3 or more would
  // have made every part larger.
  if (extra < 0 || extra >= count) return SizesVerdict::Unfit;
  // The split refuses smaller sources; the first test keeps the product in range.
  bool largeEnough = equal >= MinSplitSize || equal * count + extra >= MinSplitSize;
  return largeEnough ? SizesVerdict::Fit : SizesVerdict::Unfit;
}

JudgedSet JudgeSet(std::span<const std::string> paths, const PartHeader& first,
                   const PartLooker& look) {
  JudgedSet set;
  std::vector<PartLook>& looks = set.parts;
  for (const std::string& path : paths) {
    looks.push_back(look(path));
    const int place = static_cast<int>(looks.size());
    // Taken anew after each push_back, which may move the looks; it leaves out the newest, which
    // would otherwise match itself.
    std::span<const PartLook> earlier(looks.data(), looks.size() - 1);
    if (auto fault = JudgePart(looks.back(), first, earlier, place).fault) {
      set.problem = SetProblem{*fault, path};
      return set;
    }
  }
  // Unknowable passes, so a set of two never fails on its sizes.
  if (JudgeSizes(looks) == SizesVerdict::Unfit) set.problem = SetProblem{PartFault::Incomplete, {}};
  return set;
}

}  // namespace kolvex
