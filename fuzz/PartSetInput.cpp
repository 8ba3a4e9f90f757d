/*
 * Turns the fuzzer's bytes into named part files with the options of a join, and back. Decoding
 * alters unusable names and drops repeated ones, so encoding its result may give other bytes than
 * it read. Both directions must keep one order of fields and one set of flag bits.
 */
#include "fuzz/PartSetInput.h"

#include <algorithm>

#include "fuzz/TakenBytes.h"

namespace kolvex::fuzz {

namespace {

constexpr std::size_t kMaxParts = 9;

// A name the system can hold: no "/" or NUL, not "." or "..".
std::string UsableName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '_');
  std::replace(name.begin(), name.end(), '\0', '_');
  // An empty name becomes "_" and ".." becomes ".._".
  if (name.empty() || name == "." || name == "..") name += "_";
  return name;
}

}  // namespace

PartSetInput DecodePartSetInput(std::span<const std::uint8_t> bytes) {
  PartSetInput input;
  TakenBytes take(bytes);
  const std::string head = take(2);
  if (head.size() < 2) return input;
  const auto flags = static_cast<std::uint8_t>(head[0]);
  input.manual = flags & 1;
  input.namedOutput = flags & 2;
  input.repeatFirst = flags & 4;
  input.relative = flags & 8;
  input.chosen = static_cast<std::uint8_t>(head[1]);
  while (!take.AtEnd() && input.parts.size() < kMaxParts) {
    const std::size_t nameLength = take.Byte();
    std::string name = UsableName(take(nameLength));
    const std::string length = take(2);
    std::size_t dataLength = 0;
    for (std::size_t i = length.size(); i-- > 0;) {
      dataLength = dataLength * 256 + static_cast<std::uint8_t>(length[i]);
    }
    std::string data = take(dataLength);
    // Names are compared after the replacements, so "a/b" and "a_b" are one name and the first
    // stays. A dropped file's data is already taken, so the next file is still read from its own
    // start.
    const bool taken = std::any_of(input.parts.begin(), input.parts.end(),
                                   [&](const PartSetInput::Part& p) { return p.name == name; });
    if (!taken) input.parts.push_back({std::move(name), std::move(data)});
  }
  return input;
}

std::string EncodePartSetInput(const PartSetInput& input) {
  std::string bytes;
  bytes += static_cast<char>((input.manual ? 1 : 0) | (input.namedOutput ? 2 : 0) |
                             (input.repeatFirst ? 4 : 0) | (input.relative ? 8 : 0));
  bytes += static_cast<char>(input.chosen);
  for (const PartSetInput::Part& part : input.parts) {
    bytes += static_cast<char>(part.name.size());
    bytes += part.name;
    // Two length bytes hold at most 65535: 300 is written as 2C 01 and read back as 1 * 256 + 44.
    bytes += static_cast<char>(part.bytes.size() & 0xFF);
    bytes += static_cast<char>(part.bytes.size() >> 8);
    bytes += part.bytes;
  }
  return bytes;
}

}  // namespace kolvex::fuzz
