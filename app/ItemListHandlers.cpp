#include <QLabel>
#include <QLineEdit>

#include "app/MainWindow.h"
#include "archive/ItemList.h"
#include "archive/ui/DroppedItems.h"
#include "core/ui/Controls.h"
#include "core/ui/Paths.h"

void TForm1::Label4Click() {
  Label2->hide();
  Items->Clear();
  Edit1->clear();
  Panel1b->show();
  Panel1a->hide();
}

void TForm1::DropFile(const QString& path) {
  if (Items->Count() >= kolvex::MaxItems) return;
  activateWindow();
  const std::string localPath = LocalPath(path);
  const kolvex::ItemKind kind = kolvex::ClassifyDroppedPath(localPath);
  if (kind == kolvex::ItemKind::Rejected) return;
  Items->Add(path);
  if (Items->Count() == 1) {
    Edit1->setText(ShownPath(kolvex::DefaultArchiveName(localPath, kind)));
  }
}

void TForm1::Panel3bClick() {
  Panel1a->show();
  Panel1b->hide();
}

void TForm1::Panel4bClick() {
  Items->RemoveLast();
}

void TForm1::Panel4bMouseDown() {
  Panel4b->SetBevelLowered(true);
}

void TForm1::Panel4bMouseUp() {
  Panel4b->SetBevelLowered(false);
}
