/*
 * Checks that fonts registered from a folder let the windows show as they were designed. Each test
 * fills a folder of its own, calls UseDesignFonts through the fixture and keeps the returned ids,
 * which teardown needs to unregister them. Application fonts are process-wide state, so the setup
 * demands a system without these two families; otherwise a match would say nothing about the
 * folder. The layout is then compared with fixed rectangles, a font size and text widths.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>

#include "app/DesignFonts.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "core/ui/Controls.h"
#include "support/QStringPrint.h"
#include "support/ScriptedSeam.h"
#include "testkit/TempDir.h"

namespace {

// A font folder of the test's own; what the test registers is dropped again.
class DesignFonts : public ::testing::Test {
 protected:
  TempDir folder;
  QList<int> ids;

  void SetUp() override {
    ASSERT_FALSE(QFontDatabase::families().contains("Tahoma")) << "the system has Tahoma";
    ASSERT_FALSE(QFontDatabase::families().contains("MS Sans Serif"));
  }

  // Runs after a failed assertion too, so the next test's setup finds neither family left over.
  void TearDown() override {
    for (int id : ids) QFontDatabase::removeApplicationFont(id);
    QFont::removeSubstitutions("MS Sans Serif");
  }

  // An ASSERT here ends only this helper; the calling test goes on without the file.
  void CopyWineFont(const QString& file) {
    const QString from = kWineFontFolder + "/" + file;
    ASSERT_TRUE(QFile::copy(from, QString::fromStdString(folder / file.toStdString())))
        << "needs " << from.toStdString() << " (package fonts-wine)";
  }

  QList<int> Use() { return UseDesignFonts(QString::fromStdString(folder.Path())); }
};

// QFontInfo reports the family really matched, while the QFont would just repeat the one asked
// for.
QString FamilyShown(const QString& family, int pixels) {
  return QFontInfo(PixelFont(family, pixels)).family();
}

TEST_F(DesignFonts, WineFontsKeepTheWindowsAsLaidOut) {
  for (const char* file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) CopyWineFont(file);
  ids = Use();
  // Three files give two ids: MS Sans Serif is expected to resolve to Tahoma below, not to a font
  // of its own.
  EXPECT_EQ(ids.size(), 2);
  EXPECT_EQ(FamilyShown("Tahoma", 13), QString("Tahoma"));
  EXPECT_EQ(FamilyShown("MS Sans Serif", 24), QString("Tahoma"));
  EXPECT_TRUE(Use().isEmpty()) << "registered twice";

  // Every caption fits the place it was laid out for, so none has to widen.
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  const struct {
    const char* name;
    QWidget* widget;
    QRect rect;
  } designed[] = {
      {"Label1", form.Label1, {17, 128, 201, 20}},
      {"Label3", form.Label3, {17, 160, 169, 20}},
      {"Label4", form.Label4, {17, 200, 197, 20}},
      {"Label5", form.Label5, {17, 232, 218, 20}},
      {"CheckBox1", form.CheckBox1, {233, 163, 145, 17}},
      {"Label2", form.Label2, {177, 16, 135, 29}},
      {"Label6", form.Label6, {45, 42, 391, 13}},
  };
  for (const auto& [name, widget, rect] : designed) {
    EXPECT_TRUE(widget->geometry() == rect) << name << " widened to " << widget->width();
  }
  // The item list's captions fit their panels at the design's size.
  form.Label4Click();
  for (const ButtonPanel* panel : {form.Panel4b, form.Panel5b, form.Panel3b}) {
    EXPECT_EQ(panel->font().pixelSize(), 15) << panel->text().toStdString();
  }

  // Each line of the help text stays one line, as it was broken by hand.
  TForm5 help(&form, seam);
  help.show();
  const QFontMetrics metrics(help.Memo1->font());
  // The document margin lies on both sides of the text, so it is taken off twice.
  const int room = help.Memo1->viewport()->width() -
                   2 * static_cast<int>(help.Memo1->document()->documentMargin());
  for (const QString& line : TForm5::HelpLines) {
    EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), room) << line.toStdString();
  }
}

TEST_F(DesignFonts, WithoutUsableFilesTheStandInStays) {
  WriteFile(folder / "tahoma.ttf", "not a font");
  CopyWineFont("ms_sans_serif.ttf");
  // The one genuine file registers nothing by itself, and no substitution is set without Tahoma to
  // point to.
  ids = Use();
  EXPECT_TRUE(ids.isEmpty());
  EXPECT_TRUE(QFont::substitutes("MS Sans Serif").isEmpty());
  EXPECT_NE(FamilyShown("Tahoma", 13), QString("Tahoma"));
  EXPECT_NE(FamilyShown("MS Sans Serif", 16), QString("Tahoma"));
}

}  // namespace
