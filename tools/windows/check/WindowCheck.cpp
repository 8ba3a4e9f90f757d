// Shows a window with Cyrillic text and leaves when the event loop has run;
// the exit code says whether the platform and the fonts worked.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Делим и собираем файлы"));
  label.show();
  int code = 1;
  QTimer::singleShot(0, [&] {
    const int width = QFontMetrics(label.font()).horizontalAdvance(label.text());
    std::printf("platform %s, text width %d\n", qPrintable(QApplication::platformName()), width);
    code = label.isVisible() && width > 0 ? 0 : 1;
    QApplication::quit();
  });
  QApplication::exec();
  return code;
}
