#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "core/ui/UserSeam.h"
#include "splitset/PartChecks.h"

class ButtonPanel;
class QLabel;
class QPlainTextEdit;

// Texts the join command and the collect-parts dialog share.
inline const QString PartFilesFilter = QStringLiteral("Файлы.ptz1|*.ptz1");

// The collect-parts dialog: the user adds the parts of a set one by one, from
// any folder and in any order, then joins them. It is accepted with
// "Выполнить", once every part is found; Parts() then gives them.
class TForm3 : public QDialog {
  Q_OBJECT

 public:
  // `first`: the part the join started from, its header naming the set.
  TForm3(QWidget* owner, UserSeam& seam, kolvex::PartLook first);

  // The paths of the parts found, in number order.
  std::vector<std::string> Parts() const;

  QLabel* Label1;  // how many parts are left to find
  QPlainTextEdit* Memo1;
  ButtonPanel* Panel1;  // "Добавить"
  ButtonPanel* Panel2;  // "Выполнить", in the place of "Добавить" once every part is found
  ButtonPanel* Panel3;  // "Прекратить"
  FileDialog OpenDialog1;

  void FormShow();
  void Panel1Click();
  void Panel2Click();
  void Panel3Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void AddPart();
  void ShowMemo();
  int PartsLeft() const;
  const std::string& PathOf(int number) const;

  UserSeam& seam_;
  const kolvex::PartHeader set_;
  // The parts found, in the order they were added, the first part first; their
  // files are not held open.
  std::vector<kolvex::PartLook> found_;
  // The number read last from a part of the set, also from one refused as
  // found already; "Добавить" starts at the path found for it.
  int lastNumber_;
};
