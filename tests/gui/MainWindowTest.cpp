/*
 * Drives the main window, the help window and the progress gauge through real widgets and checks
 * what the user would see. Each test builds its own ScriptedSeam and a TForm1 on it, so no window
 * state passes between tests. The seam plays the user: a callback given to OnDialog runs while
 * that dialog is up, so it has to be registered before the click that opens the dialog.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>
#include <algorithm>

#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "core/ui/Controls.h"
#include "core/ui/ProgressFrame.h"
#include "support/ScriptedSeam.h"

TEST(MainWindow, StartsWithTheCommandPanel) {
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  EXPECT_EQ(form.windowTitle(), "Kolvex");
  EXPECT_EQ(form.size(), QSize(484, 262));
  EXPECT_TRUE(form.Panel1a->isVisible());
  EXPECT_FALSE(form.Panel1b->isVisible());
  EXPECT_FALSE(form.Label2->isVisible());
  EXPECT_FALSE(form.Label6->isVisible());
  EXPECT_TRUE(form.CheckBox1->isChecked());
  EXPECT_EQ(form.Gauge1->value(), 0);
  EXPECT_EQ(form.Label1->text(), "Разделить файл на части");
  EXPECT_EQ(form.Label3->text(), "Собрать части файла");
  EXPECT_EQ(form.Label4->text(), "Собрать всё в один файл");
  EXPECT_EQ(form.Label5->text(), "Восстановить файлы, папки");
}

TEST(MainWindow, ControlsFollowTheWindowEdgesWhenResized) {
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  form.resize(100, 100);
  EXPECT_EQ(form.size(), QSize(484, 262));  // the smallest size a 500 × 300 window has
  form.resize(584, 362);
  QTest::qWait(0);
  // The window is now 100 larger each way than 484 × 262. The gauge keeps 10 free on both sides,
  // 584 - 20 = 564, and the button ends 10 short of the right and bottom edges: 499 + 75 = 574,
  // 327 + 25 = 352.
  EXPECT_EQ(form.Gauge1->geometry(), QRect(10, 64, 564, 20));
  EXPECT_EQ(form.Button1->geometry(), QRect(499, 327, 75, 25));
  EXPECT_EQ(form.Label1->geometry().topLeft(), QPoint(117, 228));
  EXPECT_GE(form.Label1->width(), std::max(201, form.Label1->sizeHint().width()));
  // Only the horizontal centre counts, (227 + 361) / 2 = 294, so the label may be wider than 135
  // if it grows evenly to both sides.
  EXPECT_EQ(form.Label2->geometry().center().x(), QRect(227, 16, 135, 29).center().x());
}

TEST(MainWindow, DoneLabelHidesOnClickAndOnHelp) {
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  form.Label2->show();
  QTest::mouseClick(form.Label2, Qt::LeftButton);
  EXPECT_FALSE(form.Label2->isVisible());

  form.Label2->show();
  // Without this flag the checks in the callback would be skipped unnoticed if the help window
  // never opened.
  bool sawHelp = false;
  seam.OnDialog<TForm5>([&](TForm5& shown) {
    TForm5* help = &shown;
    sawHelp = true;
    EXPECT_FALSE(form.Label2->isVisible());
    QTest::mouseClick(help->Button1, Qt::LeftButton);
  });
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  EXPECT_TRUE(sawHelp);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(HelpWindow, ShowsTheHelpTextAndOpensTheSiteOncePerClick) {
  ScriptedSeam seam;
  TForm1 form(seam);
  form.move(0, 0);  // the help window is centred on the screen, not over its owner
  form.show();
  for (int round = 0; round < 2; ++round) {  // a fresh help window each time
    seam.OnDialog<TForm5>([&](TForm5& shown) {
      TForm5* help = &shown;
      EXPECT_EQ(help->windowTitle(), "Справка");
      EXPECT_EQ(help->size(), QSize(525, 343));
      QRect screen = help->screen()->availableGeometry();
      // One pixel of slack, since centres of odd and even sizes round differently.
      EXPECT_LE((help->frameGeometry().center() - screen.center()).manhattanLength(), 1);
      QStringList lines = help->Memo1->toPlainText().split('\n');
      ASSERT_EQ(lines.size(), 26);
      EXPECT_EQ(lines[0], "Программа быстро поделит большой файл от 100 байт на 2 разные");
      EXPECT_EQ(lines[4], "");
      EXPECT_EQ(lines[7], "");
      EXPECT_EQ(lines[18], " ");
      EXPECT_EQ(lines[23], "окно , выберите программу \"Kolvex \".");
      EXPECT_EQ(lines[24], " ");
      EXPECT_EQ(lines[25], " ");
      EXPECT_TRUE(help->Memo1->isReadOnly());
      QTest::mouseClick(help->Button2, Qt::LeftButton);
      QTest::mouseClick(help->Button2, Qt::LeftButton);
      EXPECT_TRUE(help->isVisible());
      help->close();  // the title bar's close box
    });
    QTest::mouseClick(form.Button2, Qt::LeftButton);
  }
  // Two rounds of two clicks make four; the assertion also guards the index below.
  ASSERT_EQ(seam.openedUrls.size(), 4u);
  EXPECT_EQ(seam.openedUrls[0], TForm5::SiteAddress);
}

TEST(MainWindow, CloseButtonClosesTheWindow) {
  ScriptedSeam seam;
  TForm1 form(seam);
  form.show();
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

TEST(ProgressFrame, ShowsTheEnginesBytesInBytesUpToTheLimitAndInBlocksAbove) {
  ScriptedSeam seam;
  TForm1 form(seam);
  QLabel hint;
  QLabel done;
  ProgressFrame frame({form.Gauge1, &hint, &done}, seam);
  struct Case {
    std::int64_t total;
    std::int32_t maximum;
    std::int64_t done;
    std::int32_t value;
  };
  const std::int64_t block = kolvex::BlockSize;
  // The gauge holds a 32-bit int. A total of 2147000000 still counts bytes, one more byte switches
  // to blocks, so three blocks done then read as 3. Eight billion would not fit as bytes at all.
  for (Case c : {Case{2147000000, 2147000000, 3 * block, 3 * block},
                 Case{2147000001, 2147000001 / block, 3 * block, 3},
                 Case{8'000'000'000, 8'000'000'000 / block, 80'000 * block, 80'000},
                 Case{0, 1, 0, 0}}) {  // an empty range would show Qt's busy bar
    SCOPED_TRACE(c.total);
    frame.SetTotal(c.total);
    EXPECT_EQ(form.Gauge1->minimum(), 0);
    EXPECT_EQ(form.Gauge1->maximum(), c.maximum);
    frame.SetDone(c.done);
    EXPECT_EQ(form.Gauge1->value(), c.value);
  }
  // The result is how far one copied block moves the gauge: BlockSize when it counts bytes, 1 when
  // it counts blocks.
  EXPECT_EQ(ScaleGauge(*form.Gauge1, 2147000000), kolvex::BlockSize);
  EXPECT_EQ(ScaleGauge(*form.Gauge1, 2147000001), 1);
}
