#pragma once

#include <QDialog>

#include "core/ui/UserSeam.h"

class ButtonPanel;
class QLabel;
class QPlainTextEdit;

namespace kolvex {
struct JoinState;
}

// Texts the join command and the collect-parts dialog share.
inline const QString PartFilesFilter = QStringLiteral("Файлы.ptz1|*.ptz1");

// The collect-parts dialog: the user adds the parts of a set one by one, from
// any folder and in any order, then joins them. Everything it learns goes into
// the join state, which the join command reads once the dialog has closed.
class TForm3 : public QDialog {
  Q_OBJECT

 public:
  TForm3(QWidget* owner, UserSeam& seam, kolvex::JoinState& state);

  QLabel* Label1;  // how many parts are left to find
  QPlainTextEdit* Memo1;
  ButtonPanel* Panel1;  // "Добавить"
  ButtonPanel* Panel2;  // "Выполнить", in the place of "Добавить" once every part is found
  ButtonPanel* Panel3;  // "Прекратить"
  FileDialog OpenDialog1;

  void FormShow();
  void FormClose();
  void Panel1Click();
  void Panel2Click();
  void Panel3Click();

  // Closing by any means (a panel, the close box, Escape) ends here.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddPart();
  void ShowMemo();

  UserSeam& seam_;
  kolvex::JoinState& state_;
};
