#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "app/MainWindow.h"

int main(int argc, char** argv) {
  // The window speaks Russian and takes no arguments: whatever the command line holds is ignored.
  QApplication app(argc, argv);
  DesktopSeam seam;
  TForm1 form(seam);
  form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                       form.screen()->availableGeometry()));
  form.show();
  return app.exec();
}
