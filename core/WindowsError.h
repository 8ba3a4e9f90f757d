#pragma once

#include <windows.h>

namespace kolvex {

// The code of the calling thread's last failed system call, as the file
// errors take it.
inline int LastError() {
  return static_cast<int>(::GetLastError());
}

}  // namespace kolvex
