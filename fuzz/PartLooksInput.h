#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kolvex::fuzz {

// One input of the parts target: what the join sees of each part before it
// writes anything (its header, the size of its data, which file it is), and
// the part it starts from. As bytes: the flags, the chosen part, its name (one
// length byte, then the name), then per part the header's length modulo 15 in
// one byte, the header, the data size in 8 bytes (low first, the top bit
// dropped) and the file's number in one byte, up to the input's end.
struct PartLooksInput {
  struct Part {
    std::string header;  // shorter than 14 bytes: the file is shorter than a header
    std::int64_t dataSize = 0;
    // Parts of one number are one file under two names.
    std::uint8_t file = 0;
  };
  // The join finds the other parts by the chosen part's name.
  bool automatic = false;
  // The part the join starts from, modulo the number of parts.
  std::uint8_t chosen = 0;
  // The chosen part's file name: the automatic join reads its digit there.
  std::string chosenName;
  std::vector<Part> parts;  // at most 7
};

PartLooksInput DecodePartLooksInput(std::span<const std::uint8_t> bytes);
std::string EncodePartLooksInput(const PartLooksInput& input);

}  // namespace kolvex::fuzz
