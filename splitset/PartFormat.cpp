/*
 * Turns a split's facts into the bytes and names of its parts, and reads them back. On the way
 * out, the sampled tag and the extension field go into BuildPartHeader with the two digits; on the
 * way in, TagOf and ExtensionFieldOf cut the same ranges out again. Both directions rely on one
 * layout, so a change to either must be made to the other.
 */
#include "splitset/PartFormat.h"

#include <algorithm>

#include "core/Cp1251.h"
#include "core/Text.h"

namespace kolvex {

namespace {

// Each table's last offset lies inside the smallest source that uses it: 98 for 101 bytes, 977 for
// 1001, 9590 for 10001.
constexpr std::array<std::int64_t, 5> kSmallOffsets = {47, 59, 75, 86, 98};
constexpr std::array<std::int64_t, 5> kMediumOffsets = {524, 643, 741, 813, 977};
constexpr std::array<std::int64_t, 5> kLargeOffsets = {513, 1034, 3005, 5205, 9590};

// Windows-1251 bytes that stand for control characters: C0, DEL, and 0x98, which
// the code page leaves unassigned and which is read as the C1 control U+0098.
bool IsControlByte(std::uint8_t byte) {
  return byte < 0x20 || byte == 0x7F || byte == 0x98;
}

}  // namespace

SetTag SampleSetTag(File& source, std::int64_t size) {
  SetTag tag{};
  if (size <= MinSplitSize) return tag;
  const auto& offsets = size <= 1000    ? kSmallOffsets
                        : size <= 10000 ? kMediumOffsets
                                        : kLargeOffsets;
  for (std::size_t i = 0; i < tag.size(); ++i) {
    source.Seek(offsets[i]);
    source.ReadExact(&tag[i], 1);
  }
  return tag;
}

SplitPlan MakeCutPlan(std::int64_t size, std::int64_t cut) {
  SplitPlan plan;
  plan.count = 2;
  plan.sizes[0] = cut;
  plan.sizes[1] = size - cut;
  return plan;
}

SplitPlan MakeEqualPlan(std::int64_t size, int parts) {
  SplitPlan plan;
  plan.count = static_cast<std::uint8_t>(parts);
  std::fill_n(plan.sizes.begin(), parts, size / parts);
  // The last part takes the remainder: 1000 bytes in 3 parts become 333, 333 and 334. Slots past
  // the count stay 0.
  plan.sizes[parts - 1] += size % parts;
  return plan;
}

std::string PartFileName(std::string_view base, int k) {
  std::string name(base);
  name += static_cast<char>('0' + k);
  name += ".ptz1";
  return name;
}

ExtensionField MakeExtensionField(std::string_view fileName) {
  ExtensionField field{};
  // Converted before the cut, so that each byte is a whole character; cutting UTF-8 at seven bytes
  // could split one.
  std::string bytes = ToCp1251(kolvex::ExtensionOf(FileNameOf(fileName)));
  std::copy_n(bytes.begin(), std::min(bytes.size(), field.size()), field.begin());
  return field;
}

PartHeader BuildPartHeader(const SetTag& tag, const ExtensionField& extension, int parts, int k) {
  PartHeader header{};
  std::copy(tag.begin(), tag.end(), header.begin());
  // The field fills bytes 5 to 11, right up to the count digit at 12.
  std::copy(extension.begin(), extension.end(), header.begin() + tag.size());
  header[CountDigitOffset] = static_cast<std::uint8_t>('0' + parts);
  header[NumberDigitOffset] = static_cast<std::uint8_t>('0' + k);
  return header;
}

SetTag TagOf(const PartHeader& header) {
  SetTag tag{};
  std::copy_n(header.begin(), tag.size(), tag.begin());
  return tag;
}

ExtensionField ExtensionFieldOf(const PartHeader& header) {
  ExtensionField field{};
  std::copy_n(header.begin() + SetTag{}.size(), field.size(), field.begin());
  return field;
}

std::string ExtensionOf(const PartHeader& header) {
  std::string bytes;
  for (std::uint8_t byte : ExtensionFieldOf(header)) {
    if (byte != 0) bytes += static_cast<char>(byte);
  }
  return FromCp1251(bytes);
}

std::string PrintableExtensionOf(const PartHeader& header) {
  ExtensionField field = ExtensionFieldOf(header);
  // The zeros that fill the field up are no part of the extension.
  auto end = std::find_if(field.rbegin(), field.rend(), [](std::uint8_t b) { return b != 0; });
  std::string bytes;
  // Zeros before the end stay visible: 't', 0, 'x' gives "t?x" here but "tx" from ExtensionOf. An
  // all-zero field gives empty text.
  for (auto byte = field.begin(); byte != end.base(); ++byte) {
    bytes += IsControlByte(*byte) ? '?' : static_cast<char>(*byte);
  }
  return FromCp1251(bytes);
}

bool IsSoundExtensionField(const ExtensionField& field) {
  // The text ends at the first zero, or fills all seven bytes. An empty text passes, as a source
  // may have no extension.
  auto end = std::find(field.begin(), field.end(), 0);
  if (std::any_of(end, field.end(), [](std::uint8_t b) { return b != 0; })) return false;
  std::string_view text(reinterpret_cast<const char*>(field.data()),
                        static_cast<std::size_t>(end - field.begin()));
  if (text == "." || text == "..") return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    return c == '/' || c == '\\' || c == ':' || IsControlByte(static_cast<std::uint8_t>(c));
  });
}

}  // namespace kolvex
