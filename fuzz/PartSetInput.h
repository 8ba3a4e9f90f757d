#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kolvex::fuzz {

// One input of the join target: part files with their names, and how the join
// is asked for. As bytes: the flags, the chosen part, then per file a name
// (one length byte and the name) and the file's bytes (two length bytes, low
// first, then the bytes), up to the input's end.
struct PartSetInput {
  struct Part {
    std::string name;
    std::string bytes;
  };
  bool manual = false;
  bool namedOutput = false;
  // Manual mode names the first part once more at the end.
  bool repeatFirst = false;
  // The parts are named by their bare names, from their own folder.
  bool relative = false;
  // The part picked in automatic mode, modulo the number of parts; in manual
  // mode the list starts there and goes round.
  std::uint8_t chosen = 0;
  std::vector<Part> parts;
};

PartSetInput DecodePartSetInput(std::span<const std::uint8_t> bytes);
std::string EncodePartSetInput(const PartSetInput& input);

}  // namespace kolvex::fuzz
