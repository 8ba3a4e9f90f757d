#include "app/QtTexts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <cstring>

namespace {

const QString kBuiltIn = QStringLiteral(":/qt-translations");

}  // namespace

QString RussianOk::translate(const char* context, const char* source, const char*, int) const {
  if (std::strcmp(context, "QPlatformTheme") == 0 && std::strcmp(source, "OK") == 0) {
    return QStringLiteral("ОК");
  }
  return {};
}

RussianQtTexts::RussianQtTexts() {
  const QString folder = QFileInfo::exists(kBuiltIn + QStringLiteral("/qtbase_ru.qm"))
                             ? kBuiltIn
                             : QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  loaded_ = qt_.load(QStringLiteral("qtbase_ru"), folder) &&
            QCoreApplication::installTranslator(&qt_);
  // Asked before Qt's translation, which it follows.
  if (loaded_) QCoreApplication::installTranslator(&ok_);
}
