#pragma once

#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#ifdef _WIN32
#include <windows.h>
#endif

// Presses or releases Ctrl where the program reads it. On Windows that is the
// thread's key state, set here as a key message taken in would set it, so the
// window needs no keyboard focus. Elsewhere it goes through the window system
// as X11 reports it: each event carries the modifiers as they were before the
// key changed them.
inline void SetCtrlHeld([[maybe_unused]] QWidget* window, bool held) {
#ifdef _WIN32
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_LCONTROL] = held ? 0x80 : 0;
  SetKeyboardState(keys);
#else
  if (held) {
    QTest::keyPress(window->windowHandle(), Qt::Key_Control, Qt::NoModifier);
  } else {
    QTest::keyRelease(window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
  }
#endif
}
