#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "app/MainWindow.h"
#include "archive/ItemList.h"
#include "core/ui/Controls.h"
#include "core/ui/Paths.h"

void TForm1::Label4Click() {
  Label2->hide();
  Memo1->clear();
  Edit1->clear();
  Panel1b->show();
  Panel1a->hide();
  ItemCount = 0;
}

void TForm1::DropFile(const QString& path) {
  if (ItemCount >= kolvex::MaxItems) return;
  activateWindow();
  const std::string localPath = LocalPath(path);
  const kolvex::ItemKind kind = kolvex::ClassifyDroppedPath(localPath);
  if (kind == kolvex::ItemKind::Rejected) return;
  if (ItemCount == 0) {
    Memo1->setPlainText(path);
  } else {
    Memo1->appendPlainText(path);
  }
  ++ItemCount;
  if (ItemCount == 1) {
    Edit1->setText(ShownPath(kolvex::DefaultArchiveName(localPath, kind)));
  }
}

void TForm1::Panel3bClick() {
  Panel1a->show();
  Panel1b->hide();
}

void TForm1::Panel4bClick() {
  if (ItemCount == 0) return;
  // The last line, with the line break in front of it unless it is the only one.
  QTextCursor cursor(Memo1->document()->lastBlock());
  if (ItemCount > 1) cursor.movePosition(QTextCursor::PreviousCharacter);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  --ItemCount;
}

void TForm1::Panel4bMouseDown() {
  Panel4b->SetBevelLowered(true);
}

void TForm1::Panel4bMouseUp() {
  Panel4b->SetBevelLowered(false);
}
