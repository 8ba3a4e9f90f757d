/*
 * Ties the main window's busy look to the life of one long operation: the constructor sets the
 * wait cursor and shows the hint, and active_ sees to it that Restore undoes both just once, from
 * End or from the destructor.
 */
#include "app/ProgressFrame.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "app/MainWindow.h"

ProgressFrame::ProgressFrame(TForm1& form) : form_(form) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  form_.Label6->show();
}

ProgressFrame::~ProgressFrame() {
  if (active_) {
    // Reached when End was not called, as when an exception unwinds the operation; the gauge then
    // goes back to empty.
    form_.Gauge1->setValue(0);
    Restore();
  }
}

void ProgressFrame::Restore() {
  active_ = false;
  QApplication::restoreOverrideCursor();
  form_.Label6->hide();
}

void ProgressFrame::End(bool stopped) {
  if (!active_) return;
  Restore();
  if (!stopped) form_.Label2->show();
}

void ProgressFrame::SetRange(std::int32_t maximum) {
  // Qt shows an empty range as a busy bar; an empty copy is simply at 0.
  form_.Gauge1->setRange(0, std::max(maximum, 1));
}

void ProgressFrame::SetProgress(std::int32_t value) {
  form_.Gauge1->setValue(value);
}

bool ProgressFrame::StopRequested() {
  QCoreApplication::processEvents();
  return form_.Seam().CtrlDown() || form_.StopRequested();
}
