#include <QApplication>

#ifndef _WIN32
#include "app/DesignFonts.h"
#endif
#include "app/MainWindow.h"
#include "app/QtTexts.h"
#include "core/ProcessSetup.h"

int main(int argc, char** argv) {
  // Qt takes its own options (-platform, -style) out of the arguments; the rest
  // are the files handed over. On Windows Qt reads them from the system as
  // UTF-16, so every name arrives whole, not only those of the local code page.
  QApplication app(argc, argv);
  // After Qt, which takes the user's locale its own way, so that both programs
  // end up alike.
  kolvex::SetUpProcess();
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kolvex.Kolvex"));
  // Qt's own texts in the windows' language; the program's own are Russian already.
  RussianQtTexts qtTexts;
#ifndef _WIN32
  // Windows has the fonts the windows are laid out for; elsewhere Wine's stand in.
  UseDesignFonts(kWineFontFolder);
#endif
  DesktopSeam seam;
  TForm1 form(seam);
  form.ShowAndOpen(QCoreApplication::arguments().mid(1));
  return app.exec();
}
