#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <utility>

#include "app/GivenFileSeam.h"
#include "app/GivenFiles.h"
#include "app/MainWindow.h"
#include "archive/ui/DroppedItems.h"
#include "core/ui/Controls.h"
#include "core/ui/Paths.h"

namespace {

// A path as an open dialog or a drop gives it: absolute, in the system's own
// separators, whatever the folder the program was started in.
QString FullPath(const QString& path) {
  return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

}  // namespace

void TForm1::ShowAndOpen(const QStringList& given) {
  CentreOnScreen(this);
  show();
  // From the event loop, as a click comes: the window is up before any dialog.
  QTimer::singleShot(0, this, [this, given] { OpenGiven(given); });
}

void TForm1::OpenGiven(const QStringList& paths) {
  QStringList full;
  std::vector<std::string> local;
  for (const QString& path : paths) {
    full << FullPath(path);
    local.push_back(LocalPath(full.back()));
  }
  switch (JudgeGivenFiles(local)) {
    case GivenFiles::None:
      return;
    case GivenFiles::Part:
      ClickWithGivenFile(&TForm1::Label3Click, full.constFirst());
      return;
    case GivenFiles::Archive:
      ClickWithGivenFile(&TForm1::Label5Click, full.constFirst());
      return;
    case GivenFiles::Items:
      for (const QString& path : full) DropFile(path);
      // The list shows what was taken; nothing starts until the user says so.
      if (Items->Count() > 0) {
        Panel1b->show();
        Panel1a->hide();
      }
      return;
  }
}

void TForm1::ClickWithGivenFile(void (TForm1::*handler)(), const QString& path) {
  GivenFileSeam given(*seam_, path);
  UserSeam* own = std::exchange(seam_, &given);
  // The handler reports every failure itself, so the window's seam always comes back.
  (this->*handler)();
  seam_ = own;
}
