#pragma once

#include <QWindow>
#include <QtTest/QTest>

// Presses or releases Ctrl through the window system as X11 reports it: each
// event carries the modifiers as they were before the key changed them.
inline void SetCtrlHeld(QWidget* window, bool held) {
  if (held) {
    QTest::keyPress(window->windowHandle(), Qt::Key_Control, Qt::NoModifier);
  } else {
    QTest::keyRelease(window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
  }
}
