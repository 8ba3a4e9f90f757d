#pragma once

#include <cstdint>
#include <string>
#include <vector>

// While it lives, the program's flushes are noted by what they flush, and
// those of one path can be made to fail as a failing or pulled stick makes
// them fail. The calls are interposed: the test program's own definitions of
// fdatasync, fsync, syncfs and sync_file_range come before the system's.
class FlushWatch {
 public:
  struct Call {
    enum Kind { Data, Folder, FileSystem, WriteOut } kind;
    std::string path;       // what the descriptor names
    std::int64_t from = 0;  // WriteOut: the range, and whether it waits for it
    std::int64_t to = 0;
    bool waits = false;
  };

  FlushWatch();
  ~FlushWatch();
  FlushWatch(const FlushWatch&) = delete;
  FlushWatch& operator=(const FlushWatch&) = delete;

  // Calls of `kind` on `path` fail with `error` from then on.
  void Fail(Call::Kind kind, std::string path, int error);
  const std::vector<Call>& Calls() const;
  // The calls of one kind on one path.
  std::vector<Call> CallsOn(Call::Kind kind, const std::string& path) const;
};

// The path an open descriptor names, as the system shows it; empty when it
// cannot tell.
std::string PathOfDescriptor(int fd);
