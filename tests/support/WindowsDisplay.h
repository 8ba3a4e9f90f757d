#pragma once

#ifdef _WIN32
#include <windows.h>

// Whether the system can show windows at all: Wine without a display cannot.
inline bool SystemShowsWindows() {
  HWND probe =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (probe == nullptr) return false;
  DestroyWindow(probe);
  return true;
}
#endif
