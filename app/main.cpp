#include <QApplication>

#ifndef _WIN32
#include "app/DesignFonts.h"
#endif
#include "app/MainWindow.h"
#include "core/ProcessSetup.h"
#include "core/ui/Controls.h"

int main(int argc, char** argv) {
  // The window speaks Russian and takes no arguments: whatever the command line holds is ignored.
  QApplication app(argc, argv);
  // After Qt, which takes the user's locale its own way, so that both programs
  // end up alike.
  kolvex::SetUpProcess();
  // Lets the desktop match the window to its menu entry and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.kolvex.Kolvex"));
#ifndef _WIN32
  // Windows has the fonts the windows are laid out for; elsewhere Wine's stand in.
  UseDesignFonts(kWineFontFolder);
#endif
  DesktopSeam seam;
  TForm1 form(seam);
  CentreOnScreen(&form);
  form.show();
  return app.exec();
}
