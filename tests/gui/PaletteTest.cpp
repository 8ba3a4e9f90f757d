// Every caption of every window stays readable whatever palette the desktop
// hands over: measured on the window as it is drawn, the caption's darkest or
// lightest pixels against what lies behind it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "archive/ui/DroppedItems.h"
#include "splitset/PartChecks.h"
#include "splitset/ui/CollectPartsDialog.h"
#include "splitset/ui/SplitDialog.h"
#include "support/ScriptedSeam.h"
#include "testkit/TempDir.h"

namespace {

// A dark palette as a desktop's dark theme (KDE's Breeze Dark) hands it to Qt.
QPalette DarkPalette() {
  QPalette dark;
  const QColor text(0xFC, 0xFC, 0xFC);
  dark.setColor(QPalette::Window, QColor(0x20, 0x23, 0x26));
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, QColor(0x14, 0x16, 0x18));
  dark.setColor(QPalette::AlternateBase, QColor(0x1D, 0x1F, 0x22));
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, QColor(0x29, 0x2C, 0x30));
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::BrightText, Qt::white);
  dark.setColor(QPalette::Light, QColor(0x40, 0x45, 0x4C));
  dark.setColor(QPalette::Midlight, QColor(0x33, 0x37, 0x3C));
  dark.setColor(QPalette::Mid, QColor(0x1A, 0x1C, 0x1F));
  dark.setColor(QPalette::Dark, QColor(0x10, 0x11, 0x13));
  dark.setColor(QPalette::Shadow, Qt::black);
  dark.setColor(QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
  dark.setColor(QPalette::HighlightedText, text);
  dark.setColor(QPalette::PlaceholderText, QColor(0xA1, 0xA9, 0xB1));
  return dark;
}

// Relative luminance and contrast ratio as WCAG defines them.
double Luminance(QRgb rgb) {
  auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Within `area` of the picture: the colour most pixels have is what lies
// behind; the pixel that stands out most from it is the text at its fullest.
double TextContrast(const QImage& picture, QRect area) {
  area &= picture.rect();
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y) | 0xFF000000];
  }
  if (counts.empty()) return 1;
  const QRgb behind =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  double most = 1;
  for (const auto& [colour, count] : counts) most = std::max(most, Contrast(colour, behind));
  return most;
}

// Where a widget draws its caption, in its own coordinates; empty for a widget
// that shows no text.
QRect CaptionArea(QWidget* widget) {
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    return label->text().isEmpty() ? QRect() : label->contentsRect();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    if (button->text().isEmpty()) return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button)) contents = QStyle::SE_CheckBoxContents;
    if (qobject_cast<QRadioButton*>(button)) contents = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(contents, &option, button);
  }
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    return edit->text().isEmpty() ? QRect() : edit->contentsRect();
  }
  if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
    return memo->toPlainText().isEmpty() ? QRect() : memo->viewport()->geometry();
  }
  if (auto* gauge = qobject_cast<QProgressBar*>(widget)) {
    return gauge->isTextVisible() ? gauge->rect().adjusted(1, 1, -1, -1) : QRect();
  }
  return {};
}

// Large text (18 points, 24 pixels, or 14 points bold) needs less contrast.
double Needed(const QWidget* widget) {
  const QFont font = widget->font();
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSize() * 4 / 3;
  return pixels >= 24 || (font.bold() && pixels >= 19) ? 3.0 : 4.5;
}

// Every caption the window shows, checked on a picture of the whole window,
// so that what lies behind each is what the user sees there.
void CheckCaptions(QWidget* window, const char* what) {
  SCOPED_TRACE(what);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QImage picture = window->grab().toImage();
  int checked = 0;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(window) || widget->isWindow()) continue;
    const QRect area = CaptionArea(widget);
    if (area.isEmpty()) continue;
    ++checked;
    const QRect onWindow(widget->mapTo(window, area.topLeft()), area.size());
    EXPECT_GE(TextContrast(picture, onWindow), Needed(widget))
        << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " at "
        << onWindow.x() << "," << onWindow.y();
  }
  EXPECT_GT(checked, 0);
}

}  // namespace

TEST(Palette, EveryCaptionStaysReadableOnADarkAndALightPalette) {
  const QPalette before = QApplication::palette();
  struct Case {
    const char* what;
    QPalette palette;
  };
  for (const Case& c :
       {Case{"dark", DarkPalette()}, Case{"light", QApplication::style()->standardPalette()}}) {
    SCOPED_TRACE(c.what);
    QApplication::setPalette(c.palette);
    TempDir dir;
    WriteFile(dir / "notes.txt", "text");

    ScriptedSeam seam;
    TForm1 form(seam);
    CheckCaptions(&form, "main window");
    // While a command copies: the Ctrl hint over a gauge half full.
    form.Label6->show();
    form.Gauge1->setValue(50);
    CheckCaptions(&form, "main window while copying");
    form.Label6->hide();
    form.Label2->show();
    CheckCaptions(&form, "main window when done");
    form.Label4Click();
    form.DropFile(QString::fromStdString(dir / "notes.txt"));
    CheckCaptions(&form, "item list");

    TForm5 help(&form, seam);
    CheckCaptions(&help, "help window");

    TForm2 splitDialog(&form, 123456);
    CheckCaptions(&splitDialog, "split dialog, two parts");
    splitDialog.ScrollBar1->setValue(40000);
    CheckCaptions(&splitDialog, "split dialog, two parts cut");
    splitDialog.RadioButton3->setChecked(true);
    CheckCaptions(&splitDialog, "split dialog, equal parts");

    kolvex::PartLook first;
    first.path = dir / "film1.ptz1";
    first.header = kolvex::BuildPartHeader({}, {'b', 'i', 'n'}, 3, 1);
    TForm3 collect(&form, seam, std::move(first));
    CheckCaptions(&collect, "collect-parts dialog");
  }
  QApplication::setPalette(before);
}
