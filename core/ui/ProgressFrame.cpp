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

std::int32_t ScaleGauge(QProgressBar& gauge, std::int64_t total) {
  const bool blocks = total > GaugeScaleLimit;
  const auto maximum = static_cast<std::int32_t>(blocks ? total / kolvex::BlockSize : total);
  // Qt shows an empty range as a busy bar; an empty copy is simply at 0.
  gauge.setRange(0, std::max(maximum, 1));
  return blocks ? 1 : static_cast<std::int32_t>(kolvex::BlockSize);
}

void ProgressFrame::SetTotal(std::int64_t total) {
  step_ = ScaleGauge(*surface_.gauge, total);
}

void ProgressFrame::SetDone(std::int64_t done) {
  // Only full blocks are counted, so the value never passes the maximum.
  surface_.gauge->setValue(static_cast<std::int32_t>(done / kolvex::BlockSize * step_));
}

bool ProgressFrame::StopRequested() {
  QCoreApplication::processEvents();
  return seam_.CtrlDown() || surface_.closeAsked();
}
