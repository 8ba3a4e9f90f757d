#include "core/ui/ListMemo.h"

#include <QTextBlock>
#include <QTimer>

#include "core/ui/Accessible.h"

ListMemo::ListMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  // A read-only text box on Windows keeps a caret for the keyboard; Qt's would only scroll.
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  UseAccessibleControls();
  connect(document(), &QTextDocument::contentsChanged, this, &ListMemo::LinesChanged);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ListMemo::CaretMoved);
}

ListMemo::~ListMemo() {
  // The memo's parts go after this one: their last signals find nobody to tell.
  disconnect(document(), nullptr, this, nullptr);
  disconnect(this, nullptr, this, nullptr);
}

int ListMemo::LineCount() const {
  return document()->isEmpty() ? 0 : document()->blockCount();
}

QString ListMemo::Line(int index) const {
  return document()->findBlockByNumber(index).text();
}

int ListMemo::CurrentLine() const {
  return LineCount() == 0 ? -1 : textCursor().blockNumber();
}

QRect ListMemo::LineRect(int index) const {
  const QTextBlock block = document()->findBlockByNumber(index);
  if (!block.isValid()) return {};
  const QRect local = blockBoundingGeometry(block).translated(contentOffset()).toAlignedRect();
  return {viewport()->mapToGlobal(local.topLeft()), local.size()};
}

void ListMemo::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  // Once Qt has told of the memo itself taking the focus, the line follows.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) TellLineFocused(this, CurrentLine());
  });
}

void ListMemo::LinesChanged() {
  const int lines = LineCount();
  if (lines == toldLines_) return;
  TellLinesChanged(this, toldLines_, lines);
  toldLines_ = lines;
}

void ListMemo::CaretMoved() {
  const int line = CurrentLine();
  if (line == toldLine_) return;
  toldLine_ = line;
  if (hasFocus()) TellLineFocused(this, line);
}
