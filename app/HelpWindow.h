#pragma once

#include <QDialog>

#include "core/ui/Anchoring.h"

class QPlainTextEdit;
class QPushButton;
class UserSeam;

// The help window: a fixed text and a button that opens the program's web site.
class TForm5 : public QDialog {
  Q_OBJECT

 public:
  TForm5(QWidget* owner, UserSeam& seam);

  // The program's web site, opened by "Сайт программы".
  static const QUrl SiteAddress;
  // The help text, one entry per line.
  static const QStringList HelpLines;

  QWidget* Panel1;
  QPlainTextEdit* Memo1;
  QPushButton* Button2;  // "Сайт программы"
  QPushButton* Button1;  // "Закрыть"

  void Button1Click();
  void Button2Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  UserSeam& seam_;
  Anchoring layout_;
};
