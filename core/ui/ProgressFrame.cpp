#include "core/ui/ProgressFrame.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "core/ui/UserSeam.h"

ProgressFrame::ProgressFrame(const ProgressSurface& surface, UserSeam& seam)
    : surface_(surface), seam_(seam) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  surface_.hint->show();
}

ProgressFrame::~ProgressFrame() {
  if (active_) {
    surface_.gauge->setValue(0);
    Restore();
  }
}

void ProgressFrame::Restore() {
  active_ = false;
  QApplication::restoreOverrideCursor();
  surface_.hint->hide();
}

void ProgressFrame::End(bool stopped) {
  if (!active_) return;
  Restore();
  if (!stopped) surface_.done->show();
}

void ProgressFrame::SetRange(std::int32_t maximum) {
  // Qt shows an empty range as a busy bar; an empty copy is simply at 0.
  surface_.gauge->setRange(0, std::max(maximum, 1));
}

void ProgressFrame::SetProgress(std::int32_t value) {
  surface_.gauge->setValue(value);
}

bool ProgressFrame::StopRequested() {
  QCoreApplication::processEvents();
  return seam_.CtrlDown() || surface_.closeAsked();
}
