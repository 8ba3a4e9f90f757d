/*
 * Fills, trims and leaves the item list; drops, pastes and paths given at start all arrive at
 * DropFile, which checks the limit and the kind of item before adding it.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/MainWindow.h"
#include "archive/ItemList.h"
#include "archive/ui/DroppedItems.h"
#include "core/ui/Controls.h"
#include "core/ui/Paths.h"

void TForm1::Label4Click() {
  Label2->hide();
  Items->Clear();
  Edit1->clear();
  SwitchPanels(Panel1b, Panel1a, Memo1);
}

void TForm1::DropFile(const QString& path) {
  if (Items->Count() >= kolvex::MaxItems) return;
  activateWindow();
  const std::string localPath = LocalPath(path);
  const kolvex::ItemKind kind = kolvex::ClassifyDroppedPath(localPath);
  if (kind == kolvex::ItemKind::Rejected) return;
  Items->Add(path);
  // Counted after Add, so the first item names the archive. Once the list has been emptied, the
  // next item replaces even a name typed by hand.
  if (Items->Count() == 1) {
    Edit1->setText(ShownPath(kolvex::DefaultArchiveName(localPath, kind)));
  }
}

void TForm1::PasteItems() {
  if (const QMimeData* copied = QGuiApplication::clipboard()->mimeData()) TakeOffered(*copied);
}

void TForm1::Panel3bClick() {
  SwitchPanels(Panel1a, Panel1b, Label4);
}

void TForm1::Panel4bClick() {
  Items->RemoveLast();
}
