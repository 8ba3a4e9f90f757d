#pragma once

#include <cstdint>
#include <string>

// While it lives, writes to the file at `path` (as the system names it) go out
// until `bytes` of them have: the write that would pass that point comes short
// there, the next write fails with EIO, and later writes go through again, as
// on a disk with a passing fault. Other files are written as always.
class WriteFault {
 public:
  WriteFault(std::string path, std::int64_t bytes);
  ~WriteFault();
  WriteFault(const WriteFault&) = delete;
  WriteFault& operator=(const WriteFault&) = delete;
};
