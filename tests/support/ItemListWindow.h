#pragma once

#include <QDir>
#include <QPlainTextEdit>
#include <QtTest/QTest>
#include <string>

#include "app/MainWindow.h"
#include "core/ui/Controls.h"
#include "support/ScriptedSeam.h"

// A path as the item list shows it: with the system's own separators.
inline QString ListedPath(const std::string& path) {
  return QDir::toNativeSeparators(QString::fromStdString(path));
}

// The main window with its item list open.
struct ItemListWindow {
  ScriptedSeam seam;
  TForm1 form{seam};
  ItemListWindow() {
    form.show();
    QTest::mouseClick(form.Label4, Qt::LeftButton);
  }
  QString Text() const { return form.Memo1->toPlainText(); }
};
