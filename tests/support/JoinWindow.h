#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QtTest/QTest>
#include <functional>

#include "app/MainWindow.h"
#include "core/ui/Controls.h"
#include "splitset/ui/CollectPartsDialog.h"
#include "support/ScriptedSeam.h"

// The main window with scripted dialogs, set for the automatic or the manual join.
struct JoinWindow {
  ScriptedSeam seam;
  TForm1 form{seam};

  explicit JoinWindow(bool automatic) {
    form.CheckBox1->setChecked(automatic);
    form.show();
  }
  // Clicks "Собрать части файла"; returns when the command has ended.
  void Join() { QTest::mouseClick(form.Label3, Qt::LeftButton); }
};

// A click as a user could make it: a hidden panel cannot be clicked.
inline void Click(QWidget* widget) {
  if (!widget->isVisible()) {
    ADD_FAILURE() << "clicked a hidden control";
    return;
  }
  QTest::mouseClick(widget, Qt::LeftButton);
}

// Acts on the collect-parts dialog once the join command shows it.
inline void WhenCollecting(ScriptedSeam& seam, std::function<void(TForm3&)> action) {
  seam.OnDialog<TForm3>(std::move(action));
}

// Presses "Добавить" once for each scripted part, then "Выполнить".
inline void AddPartsThenExecute(ScriptedSeam& seam, int parts) {
  WhenCollecting(seam, [parts](TForm3& dialog) {
    for (int i = 0; i < parts; ++i) Click(dialog.Panel1);
    Click(dialog.Panel2);
  });
}
