#pragma once

#include <QDialog>
#include <cstdint>

#include "splitset/PartFormat.h"

class ButtonPanel;
class QFrame;
class QLabel;
class QProgressBar;
class QRadioButton;
class QScrollBar;

// The split dialog for a source of `size` bytes: two parts cut where the slider
// stands, or 3 to 7 equal parts. It is accepted with "Выполнить"; Plan() then
// gives the parts chosen.
class TForm2 : public QDialog {
  Q_OBJECT

 public:
  TForm2(QWidget* owner, std::int64_t size);

  const kolvex::SplitPlan& Plan() const { return plan_; }

  // Two-part mode.
  QWidget* Panel2;
  QLabel* Label1;  // size of part 1
  QLabel* Label2;  // size of part 2
  QProgressBar* Gauge1;
  QScrollBar* ScrollBar1;
  // Number of parts: "2" to "7".
  QFrame* Panel1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton3;
  QRadioButton* RadioButton4;
  QRadioButton* RadioButton5;
  QRadioButton* RadioButton6;
  // Pictures of 7, 6, 5, 4 and 3 equal parts.
  QWidget* Panel3;
  QWidget* Panel4;
  QWidget* Panel5;
  QWidget* Panel6;
  QWidget* Panel7;
  QLabel* Label3;       // source size, in equal mode
  QLabel* Label4;       // size of one part, in equal mode
  ButtonPanel* Panel8;  // "Выполнить"
  ButtonPanel* Panel9;  // "Прекратить"

  void FormShow();
  void ScrollBar1Change();
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void RadioButton4Click();
  void RadioButton5Click();
  void RadioButton6Click();
  void Panel8Click();
  void Panel9Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* SegmentPanel(int parts);
  void ChooseEqualParts(int parts);

  const std::int64_t size_;
  kolvex::SplitPlan plan_;
  // Bytes per slider position; 0 means one byte, for sources the 32-bit slider can count.
  std::int64_t sliderScale_ = 0;
};
