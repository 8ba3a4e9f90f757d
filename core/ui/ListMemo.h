#pragma once

#include <QPlainTextEdit>

// A read-only memo whose lines make a list, as the item list and the parts
// found do: the keyboard moves a caret through it line by line, and a screen
// reader sees a list of one item a line, the caret's line the current one.
class ListMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ListMemo(QWidget* parent);
  ~ListMemo() override;

  // The lines, none while the memo is empty.
  int LineCount() const;
  QString Line(int index) const;
  // The caret's line.
  int CurrentLine() const;
  // Where a line lies on the screen.
  QRect LineRect(int index) const;

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void LinesChanged();
  void CaretMoved();

  // What a screen reader was last told: how many lines, which is current.
  int toldLines_ = 0;
  int toldLine_ = -1;
};
