/*
 * Turns the fuzzer's bytes into a set of part looks and back again. Decoding takes bytes from the
 * front in a fixed order and encoding writes them in that same order, so the two must change
 * together. Fewer than 3 bytes give an input without parts.
 */
#include "fuzz/PartLooksInput.h"

#include <algorithm>

#include "fuzz/TakenBytes.h"

namespace kolvex::fuzz {

namespace {

constexpr std::size_t kMaxParts = 7;
constexpr std::size_t kHeaderSize = 14;

}  // namespace

PartLooksInput DecodePartLooksInput(std::span<const std::uint8_t> bytes) {
  PartLooksInput input;
  TakenBytes take(bytes);
  const std::string head = take(3);
  if (head.size() < 3) return input;
  input.automatic = head[0] & 1;
  input.chosen = static_cast<std::uint8_t>(head[1]);
  input.chosenName = take(static_cast<std::uint8_t>(head[2]));
  // The name stands alone in its folder.
  std::replace(input.chosenName.begin(), input.chosenName.end(), '/', '_');
  std::replace(input.chosenName.begin(), input.chosenName.end(), '\\', '_');
  while (!take.AtEnd() && input.parts.size() < kMaxParts) {
    PartLooksInput::Part part;
    // The remainder is 0 to 14, so a header is whole or short but never longer: 14 stays 14, 15
    // becomes 0.
    part.header = take(take.Byte() % (kHeaderSize + 1));
    const std::string size = take(8);
    std::uint64_t dataSize = 0;
    // The last byte is the highest, so the loop runs backwards: 2C 01 and six zeros give 300.
    for (std::size_t i = size.size(); i-- > 0;) {
      dataSize = dataSize << 8 | static_cast<std::uint8_t>(size[i]);
    }
    // Without the top bit the size cannot come out negative.
    part.dataSize = static_cast<std::int64_t>(dataSize & ~(std::uint64_t{1} << 63));
    const std::string file = take(1);
    part.file = file.empty() ? 0 : static_cast<std::uint8_t>(file[0]);
    input.parts.push_back(std::move(part));
  }
  return input;
}

std::string EncodePartLooksInput(const PartLooksInput& input) {
  std::string bytes;
  bytes += static_cast<char>(input.automatic ? 1 : 0);
  bytes += static_cast<char>(input.chosen);
  bytes += static_cast<char>(input.chosenName.size());
  bytes += input.chosenName;
  for (const PartLooksInput::Part& part : input.parts) {
    bytes += static_cast<char>(part.header.size());
    bytes += part.header;
    for (int i = 0; i < 8; ++i) {
      bytes += static_cast<char>(static_cast<std::uint64_t>(part.dataSize) >> (8 * i));
    }
    bytes += static_cast<char>(part.file);
  }
  return bytes;
}

}  // namespace kolvex::fuzz
