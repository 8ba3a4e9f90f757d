#include "app/DesignFonts.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kMsSansSerif = QStringLiteral("MS Sans Serif");

bool Installed(const QString& family) {
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

}  // namespace

QList<int> UseDesignFonts(const QString& folder) {
  QList<int> ids;
  if (!Installed(kTahoma)) {
    for (const QString& file : {QStringLiteral("tahoma.ttf"), QStringLiteral("tahomabd.ttf")}) {
      const QString path = QDir(folder).filePath(file);
      if (!QFileInfo::exists(path)) continue;
      const int id = QFontDatabase::addApplicationFont(path);
      if (id >= 0) ids.push_back(id);
    }
  }
  // fonts-wine's "MS Sans Serif" is a bitmap font whose other sizes Qt does not
  // take up: every caption would be drawn at 13 pixels. Tahoma scales.
  if (!Installed(kMsSansSerif) && Installed(kTahoma)) {
    QFont::insertSubstitution(kMsSansSerif, kTahoma);
  }
  return ids;
}
