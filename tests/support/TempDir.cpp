/*
 * Gives tests a scratch folder that goes away with its object, repeatable file contents, and
 * helpers that write, read and look for files.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempDir::TempDir() {
  // mkdtemp writes the real name over the X's, so it needs a buffer it may change, and path_ is
  // taken only afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "kolvex-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure instead of throwing, which in a destructor would
  // end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string PatternBytes(std::int64_t size, unsigned seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low byte of such a sequence repeats every 256 steps, which
    // would hide a stretch misplaced by that much.
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Catches a failed open too, since writing to an unopened stream leaves it in a failed state.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}
