/*
 * Exercises the split dialog on its own, without the command that normally opens it: each test
 * builds a TForm2 for a source size, so no file is needed. Mouse and key events go to the real
 * widgets, and the tests then compare the labels, gauge and pictures with the SplitPlan that the
 * dialog keeps up to date. The plan and the dialog's result are all that a caller reads
 * afterwards, so both are checked for each way of closing. The last tests look at rendered pixels
 * of the button panels and of the seven-part picture.
 */
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "core/ui/Controls.h"
#include "splitset/SplitEngine.h"
#include "splitset/ui/SplitDialog.h"
#include "support/QStringPrint.h"

namespace {

// A split dialog shown for a source of `size` bytes, as the command shows it.
struct ShownDialog {
  explicit ShownDialog(std::int64_t size) : dialog(std::make_unique<TForm2>(nullptr, size)) {
    dialog->show();
  }
  const kolvex::SplitPlan& Plan() const { return dialog->Plan(); }
  // Whether it was closed with "Выполнить".
  bool Executed() const { return dialog->result() == QDialog::Accepted; }
  std::unique_ptr<TForm2> dialog;
};

void Choose(QRadioButton* radio) {
  // Clicks near the left edge, on the round mark, because the default target is the widget's
  // centre, which can lie beyond a short caption where a radio button does not react.
  QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// The arrow at the slider's right end moves it by the small step.
void ClickArrow(QScrollBar* slider) {
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
}

// The trough right of the handle moves it by the large step.
void ClickTrough(QScrollBar* slider) {
  // 60 pixels from the right end is clear of the arrow, and the handle has to be left of that
  // point, as it is near the start of the range.
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 60, slider->height() / 2));
}

QString Number(std::int64_t value) {
  return QString::number(value);
}

}  // namespace

TEST(SplitDialog, StartsInTwoPartModeWithAFreshPlan) {
  TForm2 dialog(nullptr, 5000);
  dialog.show();

  EXPECT_EQ(dialog.windowTitle(), "Разделите файл  ");
  EXPECT_EQ(dialog.size(), QSize(527, 270));
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Plan().count, 2);
  EXPECT_EQ(dialog.Plan().sizes, kolvex::SplitPlan{}.sizes);
  EXPECT_TRUE(dialog.RadioButton1->isChecked());
  EXPECT_TRUE(dialog.Panel2->isVisible());
  for (QWidget* panel : {dialog.Panel3, dialog.Panel4, dialog.Panel5, dialog.Panel6, dialog.Panel7})
    EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(dialog.Label3->isVisible());
  EXPECT_EQ(dialog.Label1->text(), "0");
  EXPECT_EQ(dialog.Label2->text(), "5000");
  EXPECT_EQ(dialog.ScrollBar1->value(), 0);
  EXPECT_EQ(dialog.Gauge1->value(), 0);
  EXPECT_EQ(dialog.Panel8->text(), "Выполнить");
  EXPECT_EQ(dialog.Panel9->text(), "Прекратить");
}

// Slider positions are ints, so the scale is the smallest of 1, 10, 100 and 1000 that brings size
// / scale to 2147483646 or less. 2147483647 is one too many: it gets scale 10 and the maximum
// 214748364. The steps grow with the size too, and the cases sit on both sides of each limit.
TEST(SplitDialog, SliderStepsAndScaleFollowTheSourceSize) {
  struct Case {
    std::int64_t size;
    int maximum;         // of the slider and the gauge
    std::int64_t scale;  // bytes per slider position
    int pageStep;
    int singleStep;
  };
  for (Case c : {
           Case{100, 100, 1, 1, 1}, Case{101, 101, 1, 10, 1}, Case{1000, 1000, 1, 10, 1},
           Case{1001, 1001, 1, 100, 1}, Case{100000, 100000, 1, 100, 1},
           Case{100001, 100001, 1, 100, 10}, Case{10000000, 10000000, 1, 100, 10},
           Case{10000001, 10000001, 1, 1000, 100}, Case{1000000000, 1000000000, 1, 1000, 100},
           Case{1000000001, 1000000001, 1, 10000, 1000},
           Case{2147483646, 2147483646, 1, 10000, 1000},
           Case{2147483647, 214748364, 10, 10000, 1000},
           Case{21474836469, 2147483646, 10, 10000, 1000},
           Case{21474836470, 214748364, 100, 10000, 1000},
           Case{214748364699, 2147483646, 100, 10000, 1000},
           Case{214748364700, 214748364, 1000, 10000, 1000},
           Case{2147483646999, 2147483646, 1000, 10000, 1000},
           Case{2147483647000, 100, 1, 10000, 1000},  // beyond any scale: positions are bytes
       }) {
    SCOPED_TRACE(c.size);
    ShownDialog shown(c.size);
    TForm2& d = *shown.dialog;
    EXPECT_EQ(d.ScrollBar1->minimum(), 0);
    EXPECT_EQ(d.ScrollBar1->maximum(), c.maximum);
    EXPECT_EQ(d.Gauge1->maximum(), c.maximum);
    EXPECT_EQ(d.ScrollBar1->pageStep(), c.pageStep);
    EXPECT_EQ(d.ScrollBar1->singleStep(), c.singleStep);

    ClickArrow(d.ScrollBar1);
    // In the last case the small step of 1000 exceeds the maximum of 100, so the slider stops at
    // its end; hence the min.
    EXPECT_EQ(d.ScrollBar1->value(), std::min(c.singleStep, c.maximum));
    ClickTrough(d.ScrollBar1);
    // For 100001 bytes the arrow moves to 10 and the trough click on to 110, so the labels read
    // 110 and 99891.
    const int position = std::min(c.singleStep + c.pageStep, c.maximum);
    EXPECT_EQ(d.ScrollBar1->value(), position);
    EXPECT_EQ(d.Gauge1->value(), position);
    // The scale is 64 bits wide, which makes the product 64-bit as well; it can exceed the range
    // of an int.
    const std::int64_t cut = position * c.scale;
    EXPECT_EQ(d.Label1->text(), Number(cut));
    EXPECT_EQ(d.Label2->text(), Number(c.size - cut));

    d.ScrollBar1->setValue(1);  // dragged to the first position
    EXPECT_EQ(shown.Plan().sizes[0], c.scale);
    EXPECT_EQ(shown.Plan().sizes[1], c.size - c.scale);

    QTest::keyClick(d.ScrollBar1, Qt::Key_End);
    // The division by the scale drops a rest that the slider cannot reach. For 2147483647 the last
    // position is 214748364 * 10 = 2147483640, and 7 bytes stay in the second part.
    const std::int64_t last = std::int64_t{c.maximum} * c.scale;
    EXPECT_EQ(shown.Plan().sizes[0], last);
    EXPECT_EQ(shown.Plan().sizes[1], c.size - last);
    EXPECT_EQ(d.Label2->text(), Number(c.size - last));
  }
}

TEST(SplitDialog, RadioButtonsChooseEqualPartsAndShowTheirPicture) {
  const std::int64_t size = 1000;
  ShownDialog shown(size);
  TForm2& d = *shown.dialog;
  struct Case {
    QRadioButton* radio;
    int parts;
    QWidget* picture;
  };
  for (Case c : {Case{d.RadioButton2, 3, d.Panel7}, Case{d.RadioButton3, 4, d.Panel6},
                 Case{d.RadioButton4, 5, d.Panel5}, Case{d.RadioButton5, 6, d.Panel4},
                 Case{d.RadioButton6, 7, d.Panel3}}) {
    SCOPED_TRACE(c.parts);
    EXPECT_EQ(c.radio->text(), Number(c.parts));
    Choose(c.radio);
    EXPECT_TRUE(c.radio->isChecked());
    EXPECT_FALSE(d.Panel2->isVisible());
    for (QWidget* panel : {d.Panel3, d.Panel4, d.Panel5, d.Panel6, d.Panel7})
      EXPECT_EQ(panel->isVisible(), panel == c.picture);
    // Each picture is built from one child widget per part.
    EXPECT_EQ(c.picture->findChildren<QWidget*>().size(), c.parts);
    EXPECT_TRUE(d.Label3->isVisible());
    EXPECT_EQ(d.Label3->text(), "1000");
    // Shows the share rounded down, 333 for three parts and 142 for seven; the remainder does not
    // appear in this label.
    EXPECT_EQ(d.Label4->text(), Number(size / c.parts));
    EXPECT_EQ(shown.Plan().count, c.parts);
    EXPECT_EQ(shown.Plan().sizes, kolvex::MakeEqualPlan(size, c.parts).sizes);
  }

  EXPECT_EQ(d.RadioButton1->text(), "2");
  Choose(d.RadioButton1);
  EXPECT_TRUE(d.Panel2->isVisible());
  for (QWidget* panel : {d.Panel3, d.Panel4, d.Panel5, d.Panel6, d.Panel7})
    EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(d.Label3->isVisible());
  EXPECT_FALSE(d.Label4->isVisible());
  EXPECT_EQ(shown.Plan().count, 2);
}

TEST(SplitDialog, BackToTwoPartsStartsFromAnEmptyCut) {
  // At 0 the later reset changes no value, and Qt then sends no valueChanged signal, so the plan
  // and labels cannot rely on the slider's signal to be reset.
  for (int slider : {0, 400}) {  // untouched, or moved before "3"
    SCOPED_TRACE(slider);
    ShownDialog shown(1000);
    TForm2& d = *shown.dialog;
    d.ScrollBar1->setValue(slider);
    Choose(d.RadioButton2);
    Choose(d.RadioButton1);
    EXPECT_EQ(d.ScrollBar1->value(), 0);
    EXPECT_EQ(d.Gauge1->value(), 0);
    EXPECT_EQ(d.Label1->text(), "0");
    EXPECT_EQ(d.Label2->text(), "1000");
    EXPECT_EQ(shown.Plan().count, 2);
    EXPECT_EQ(shown.Plan().sizes[0], 0);
    // The three-part plan had filled this entry; left there, it would linger in a plan of two
    // parts.
    EXPECT_EQ(shown.Plan().sizes[2], 0);

    QTest::mouseClick(d.Panel8, Qt::LeftButton);
    EXPECT_TRUE(shown.Executed());
    // The dialog accepts a cut of 0 and 1000 bytes all the same. Rejecting an empty part is up to
    // the caller, through IsExecutablePlan.
    EXPECT_FALSE(kolvex::IsExecutablePlan(shown.Plan(), 1000));
  }
}

TEST(SplitDialog, ExecuteSetsTheFlagAndEveryOtherWayOutLeavesItClear) {
  struct Case {
    const char* how;
    std::function<void(TForm2&)> leave;
    bool execute;
  };
  for (const Case& c : {
           Case{"Выполнить", [](TForm2& d) { QTest::mouseClick(d.Panel8, Qt::LeftButton); }, true},
           Case{"Прекратить", [](TForm2& d) { QTest::mouseClick(d.Panel9, Qt::LeftButton); },
                false},
           Case{"close box", [](TForm2& d) { d.close(); }, false},
           Case{"Escape", [](TForm2& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
       }) {
    SCOPED_TRACE(c.how);
    ShownDialog shown(1000);
    shown.dialog->ScrollBar1->setValue(250);
    c.leave(*shown.dialog);
    EXPECT_FALSE(shown.dialog->isVisible());
    EXPECT_EQ(shown.Executed(), c.execute);
    // The plan keeps the cut of 250 and 750 even when the dialog is cancelled, so a caller must
    // look at the result before using the plan.
    EXPECT_EQ(shown.Plan().sizes[0], 250);
    EXPECT_EQ(shown.Plan().sizes[1], 750);
  }
}

TEST(SplitDialog, ButtonPanelsPressLikeButtons) {
  ShownDialog shown(1000);
  for (ButtonPanel* panel : {shown.dialog->Panel8, shown.dialog->Panel9}) {
    SCOPED_TRACE(panel->text().toStdString());
    EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    QTest::mousePress(panel, Qt::LeftButton);
    EXPECT_EQ(panel->frameShadow(), QFrame::Sunken);
    // Released away from the panel: raised again, and no click.
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
    // A click on either panel would have closed the dialog, so its still being visible shows that
    // the release outside counted for nothing.
    EXPECT_TRUE(shown.dialog->isVisible());
  }
  EXPECT_FALSE(shown.Executed());
}

TEST(SplitDialog, ButtonPanelsKeepTheArrowAndHaveASingleBorderAroundTheirBevel) {
  ShownDialog shown(1000);
  for (ButtonPanel* panel : {shown.dialog->Panel8, shown.dialog->Panel9}) {
    SCOPED_TRACE(panel->text().toStdString());
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);
    const QImage image = panel->grab().toImage();
    const int w = image.width();
    const int h = image.height();
    const QColor face = panel->palette().color(QPalette::Window);
    // Across each edge at its middle: the border line, two pixels of bevel, the face.
    const std::pair<QPoint, QPoint> edges[] = {{{0, h / 2}, {1, 0}},
                                               {{w - 1, h / 2}, {-1, 0}},
                                               {{w / 2, 0}, {0, 1}},
                                               {{w / 2, h - 1}, {0, -1}}};
    // Each pair holds the middle pixel of one edge and the step that leads from it towards the
    // panel's centre.
    for (const auto& [edge, inward] : edges) {
      // Packs both coordinates into one number for the failure text: x = 40, y = 0 prints as
      // 40000.
      SCOPED_TRACE(edge.x() * 1000 + edge.y());
      EXPECT_EQ(image.pixelColor(edge), QColor(Qt::black));
      for (int i : {1, 2}) {
        QColor bevel = image.pixelColor(edge + i * inward);
        // The bevel is light on some sides and dark on others, so it is only told apart from its
        // neighbours. Not being black also rules out a second border line.
        EXPECT_NE(bevel, QColor(Qt::black));
        EXPECT_NE(bevel, face);
      }
      EXPECT_EQ(image.pixelColor(edge + 3 * inward), face);
    }
  }
}

TEST(SplitDialog, PicturesAlternateRedAndTheGradientCaptionColour) {
  ShownDialog shown(1000);
  Choose(shown.dialog->RadioButton6);
  QWidget* picture = shown.dialog->Panel3;
  const QImage image = picture->grab().toImage();
  // Row 20, which crosses the bars at about half their height.
  const int y = 8 + 25 / 2;
#ifdef _WIN32
  // The system's own colour, whatever the user has set.
  const COLORREF system = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
  // A COLORREF stores red in its lowest byte, the reverse of the usual RGB order, so the channels
  // are taken out one by one.
  const QColor caption(GetRValue(system), GetGValue(system), GetBValue(system));
#else
  const QColor caption(0xB9, 0xD1, 0xEA);  // Windows' default
#endif
  for (int i = 0; i < 7; ++i) {
    QColor expected = i % 2 == 0 ? QColor(0xFF, 0x00, 0x00) : caption;
    // Samples the middle of each 50-pixel bar, from x = 27 for the first to x = 327 for the
    // seventh. Even indexes are red, which makes four red bars and three in the caption colour.
    EXPECT_EQ(image.pixelColor(2 + i * 50 + 25, y), expected) << i;
  }
}
