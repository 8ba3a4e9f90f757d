#pragma once

#include <QDialog>
#include <QRadioButton>
#include <QtTest/QTest>
#include <functional>

#include "core/ui/Controls.h"
#include "splitset/ui/SplitDialog.h"

// Runs a command's modal dialog without a nested event loop, for the tests' and
// the benchmark's seams: shows it modally as exec() would, lets `act` work on it
// as a user would, and returns its result. A dialog that `act` left open is
// cancelled, and `leftOpen` says so.
inline int DriveDialog(QDialog& dialog, const std::function<void(QDialog&)>& act, bool& leftOpen) {
  dialog.setResult(QDialog::Rejected);
  dialog.setAttribute(Qt::WA_ShowModal, true);
  dialog.show();
  act(dialog);
  leftOpen = dialog.isVisible();
  if (leftOpen) dialog.reject();
  return dialog.result();
}

inline void Choose(QRadioButton* radio) {
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// In the split dialog: chooses `parts` equal parts (3 to 7) and presses "Выполнить".
inline void ChooseEqualPartsAndExecute(TForm2& d, int parts) {
  QRadioButton* radios[] = {d.RadioButton2, d.RadioButton3, d.RadioButton4, d.RadioButton5,
                            d.RadioButton6};
  Choose(radios[parts - 3]);
  QTest::mouseClick(d.Panel8, Qt::LeftButton);
}
