#include <QApplication>

#include "app/Controls.h"
#include "app/DesignFonts.h"
#include "app/MainWindow.h"

int main(int argc, char** argv) {
  // The window speaks Russian and takes no arguments: whatever the command line holds is ignored.
  QApplication app(argc, argv);
  UseDesignFonts(kWineFontFolder);
  DesktopSeam seam;
  TForm1 form(seam);
  CentreOnScreen(&form);
  form.show();
  return app.exec();
}
