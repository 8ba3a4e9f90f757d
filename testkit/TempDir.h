#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// A path in UTF-8, as the engine takes it, for the standard library's file
// calls; on Windows they would read a plain std::string in the ANSI code page.
std::filesystem::path NativePath(const std::string& utf8);

// A fresh folder for one test, removed with everything in it afterwards:
// `prefix` and a random number, under `under` or else the system's
// temporary folder.
class TempDir {
 public:
  explicit TempDir(const std::string& under = {}, const std::string& prefix = "kolvex-test-");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // The full path of a name inside the folder ("a/b" a name in a folder in it),
  // written with the system's separator.
  std::string operator/(const std::string& name) const;

 private:
  std::string path_;
};

// Bytes that differ from offset to offset, so that a misplaced stretch shows.
std::string PatternBytes(std::int64_t size, unsigned seed = 1);
// Both throw std::runtime_error naming the file when it cannot be written or read.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
bool Exists(const std::string& path);
