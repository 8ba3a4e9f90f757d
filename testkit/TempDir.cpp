/*
 * Gives tests a folder of their own and simple file access, with paths as UTF-8 strings that
 * NativePath turns into native ones. A TempDir creates its folder on construction and removes it
 * with its contents on destruction.
 */
#include "testkit/TempDir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

fs::path NativePath(const std::string& utf8) {
  // The char8_t string marks the bytes as UTF-8; from a plain string Windows would read them in
  // its own code page.
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

TempDir::TempDir(const std::string& under, const std::string& prefix) {
  const fs::path base = under.empty() ? fs::temp_directory_path() : NativePath(under);
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    const fs::path candidate = base / NativePath(prefix + std::to_string(random()));
    std::error_code error;
    // False also when the name already exists, so a folder made by someone else is never taken
    // over and later deleted. A missing base fails too, and after 100 attempts the constructor
    // throws.
    if (fs::create_directory(candidate, error)) {
      const std::u8string utf8 = candidate.u8string();
      path_.assign(utf8.begin(), utf8.end());
    }
  }
  if (path_.empty()) throw std::runtime_error("no temporary folder");
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which a destructor must not do.
  fs::remove_all(NativePath(path_), ignored);
}

std::string TempDir::operator/(const std::string& name) const {
  std::string path = path_ + kSeparator + name;
  for (char& c : path) {
    if (c == '/') c = kSeparator;
  }
  return path;
}

std::string PatternBytes(std::int64_t size, unsigned seed) {
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // The same seed gives the same bytes, as unsigned arithmetic wraps around.
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& c : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat quickly.
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(NativePath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, so that a failure to flush the last bytes is caught as well.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(NativePath(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) {
  return fs::exists(NativePath(path));
}
