#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/File.h"

namespace kolvex {

// A part file: a 14-byte header, then one stretch of the source's bytes.
inline constexpr std::int64_t PartHeaderSize = 14;
// The split refuses smaller sources: the set tag samples offsets up to 98.
inline constexpr std::int64_t MinSplitSize = 100;
inline constexpr int MinParts = 2;
inline constexpr int MaxParts = 7;
inline constexpr std::size_t ExtensionFieldSize = 7;

using SetTag = std::array<std::uint8_t, 5>;
using ExtensionField = std::array<std::uint8_t, ExtensionFieldSize>;
using PartHeader = std::array<std::uint8_t, PartHeaderSize>;

// Header layout: set tag, extension field, count digit, number digit.
inline constexpr std::size_t CountDigitOffset = 12;
inline constexpr std::size_t NumberDigitOffset = 13;

struct SplitPlan {
  std::uint8_t count = 2;
  std::array<std::int64_t, MaxParts> sizes{};
};

// Five bytes sampled from a source of `size` bytes (at least MinSplitSize).
SetTag SampleSetTag(File& source, std::int64_t size);

SplitPlan MakeCutPlan(std::int64_t size, std::int64_t cut);
// N equal parts (3 to 7), the last one taking the remainder.
SplitPlan MakeEqualPlan(std::int64_t size, int parts);

// Base name, the digit of k, ".ptz1".
std::string PartFileName(std::string_view base, int k);
// So the part's digit is this many characters from the end of its name, and only
// the digit and ".ptz1" follow the base.
inline constexpr std::size_t PartDigitFromEnd = 6;

// The extension of a file name (UTF-8) in Windows-1251, cut to the field's 7 bytes.
ExtensionField MakeExtensionField(std::string_view fileName);

PartHeader BuildPartHeader(const SetTag& tag, const ExtensionField& extension, int parts, int k);

SetTag TagOf(const PartHeader& header);
ExtensionField ExtensionFieldOf(const PartHeader& header);
// The extension field's non-zero bytes, wherever they stand, as UTF-8 text.
std::string ExtensionOf(const PartHeader& header);
// The same for a line of a terminal: control characters (a NUL between other
// bytes among them) as "?".
std::string PrintableExtensionOf(const PartHeader& header);

// Whether an extension field can be what the split writes and can name a file
// beside the one the user chose: its bytes, then only zeros; no "/", "\", ":" or
// control character; not "." or "..". Anything else is damage.
bool IsSoundExtensionField(const ExtensionField& field);

}  // namespace kolvex
