/*
 * Puts Qt's own texts into Russian by installing two translators, Qt's translation file and a
 * small table of exceptions that takes precedence over it.
 */
#include "app/QtTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstring>

namespace {

const QString kBuiltIn = QStringLiteral(":/qt-translations");

}  // namespace

QString RussianGaps::translate(const char* context, const char* source, const char*, int) const {
  struct Gap {
    const char* context;
    const char* source;
    const char* russian;
  };
  static constexpr Gap kGaps[] = {
      {"QPlatformTheme", "OK", "ОК"},
      {"QAbstractFileIconProvider", "Folder", "Папка"},
  };
  for (const Gap& gap : kGaps) {
    if (context != nullptr && source != nullptr && std::strcmp(context, gap.context) == 0 &&
        std::strcmp(source, gap.source) == 0) {
      return QString::fromUtf8(gap.russian);
    }
  }
  // A null string makes Qt ask the next translator, so texts outside the table fall through to
  // qt_.
  return {};
}

RussianQtTexts::RussianQtTexts() {
  const QString folder = QFileInfo::exists(kBuiltIn + QStringLiteral("/qtbase_ru.qm"))
                             ? kBuiltIn
                             : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // A failed load skips the installation and leaves loaded_ false, and then gaps_ is not installed
  // either.
  loaded_ =
      qt_.load(QStringLiteral("qtbase_ru"), folder) && QCoreApplication::installTranslator(&qt_);
  // Asked before Qt's translation, which it follows.
  if (loaded_) QCoreApplication::installTranslator(&gaps_);
}
