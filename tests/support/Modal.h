#pragma once

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>

// Runs `action` on the next modal window once it is shown: the handler under
// test blocks in the window's own event loop, so the test acts from a timer.
inline void WhenModalShown(std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      action(modal);
    }
  });
  timer->start();
}

// Presses or releases Ctrl through the window system as X11 reports it: each
// event carries the modifiers as they were before the key changed them.
inline void SetCtrlHeld(QWidget* window, bool held) {
  if (held) {
    QTest::keyPress(window->windowHandle(), Qt::Key_Control, Qt::NoModifier);
  } else {
    QTest::keyRelease(window->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
  }
}
