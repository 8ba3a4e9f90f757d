#pragma once

#include <string>

// While it lives, closing the file `path` fails with `error` after the file is
// closed, as a network file system reports at close the writes that failed.
// The engine's calls to close pass through it (the test links with
// --wrap=close), from any thread.
class CloseFault {
 public:
  CloseFault(std::string path, int error);
  ~CloseFault();
  CloseFault(const CloseFault&) = delete;
  CloseFault& operator=(const CloseFault&) = delete;
};
