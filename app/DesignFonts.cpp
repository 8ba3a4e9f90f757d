#include "app/DesignFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include "core/ui/Design.h"

namespace {

bool Installed(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

QList<int> UseDesignFonts(const QString& folder) {
  QList<int> ids;
  if (!Installed(kItemListFont)) {
    for (const QString& file : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
      const QString path = QDir(folder).filePath(file);
      if (!QFileInfo::exists(path)) continue;
      const int id = QFontDatabase::addApplicationFont(path);
      if (id >= 0) ids.push_back(id);
    }
  }
  // fonts-wine's "MS Sans Serif" is a bitmap font whose other sizes Qt does not
  // take up: every caption would be drawn at 13 pixels. Tahoma scales.
  if (!Installed(kDesignFont) && Installed(kItemListFont)) {
    QFont::insertSubstitution(kDesignFont, kItemListFont);
  }
  return ids;
}
