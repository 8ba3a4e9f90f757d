/*
 * Lets the user choose how a source of a known size is cut, and keeps the choice in plan_ as it
 * changes. Moving the slider goes through ScrollBar1Change to a two-part plan; choosing a radio
 * button from 3 to 7 goes through ChooseEqualParts to an equal plan and swaps the slider's panel
 * for a picture. The constructor builds the widgets, while FormShow, run on each real showing,
 * sets the slider's range, steps and scale from the size. Accepting computes nothing more, so each
 * handler must leave plan_ matching what is on screen.
 */
#include "splitset/ui/SplitDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>
#include <array>

#include "core/ui/Controls.h"
#include "core/ui/Design.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

constexpr QSize kClientSize(527, 270);
constexpr std::int64_t kSliderLimit = 2147483647;

// The desktop's colour at the far end of an active title bar's gradient: the
// system's own on Windows, elsewhere the Windows default.
QColor GradientActiveCaption() {
#ifdef Q_OS_WIN
  // A COLORREF holds red in its lowest byte, the reverse of QRgb, so it is taken apart by the
  // macros.
  COLORREF colour = GetSysColor(COLOR_GRADIENTACTIVECAPTION);
  return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
  return QColor(0xB9, 0xD1, 0xEA);
#endif
}

QWidget* PlainPanel(QWidget* parent, QRect rect) {
  auto* panel = new QWidget(parent);
  panel->setGeometry(rect);
  SetBackground(panel, kSplitBackground);
  return panel;
}

QLabel* NumberLabel(QWidget* parent, QPoint place) {
  auto* label = new QLabel(parent);
  label->move(place);
  return label;
}

void ShowNumber(QLabel* label, std::int64_t value) {
  label->setText(QString::number(value));
  // The labels have no layout and are only moved into place; without this a longer number would be
  // cut off.
  label->adjustSize();
}

// A row of `parts` adjacent rectangles, alternately red and the caption colour.
QWidget* SegmentPicture(QWidget* parent, int parts, int width) {
  QWidget* panel = PlainPanel(parent, {88, 40, 353, 41});
  const QColor caption = GradientActiveCaption();
  for (int i = 0; i < parts; ++i) {
    auto* segment = new QWidget(panel);
    // The caller's width must let the row fit the 353-pixel panel: 7 parts of 50 end at 2 + 350 =
    // 352.
    segment->setGeometry(2 + i * width, 8, width, 25);
    SetBackground(segment, i % 2 == 0 ? kRed : caption);
  }
  panel->hide();
  return panel;
}

}  // namespace

TForm2::TForm2(QWidget* owner, std::int64_t size) : QDialog(owner), size_(size) {
  setWindowTitle(QStringLiteral("Разделите файл  "));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFont(PixelFont(kDesignFont, 13));
  SetBackground(this, kSplitBackground);
  setFixedSize(kClientSize);

  // Created first, so that the two-part panel covers them while it shows.
  Label3 = NumberLabel(this, {224, 24});
  Label4 = NumberLabel(this, {224, 80});
  Label3->hide();
  Label4->hide();

  Panel2 = PlainPanel(this, {16, 16, 497, 105});
  Label1 = NumberLabel(Panel2, {56, 16});
  Label2 = NumberLabel(Panel2, {400, 16});
  Gauge1 = new QProgressBar(Panel2);
  Gauge1->setGeometry(80, 40, 345, 20);
  Gauge1->setRange(0, 100);
  Gauge1->setTextVisible(true);
  Gauge1->setFormat(QStringLiteral("%p%"));
  Gauge1->setAlignment(Qt::AlignCenter);
  SetGaugeColours(Gauge1, kAqua, kRed);
  Gauge1->setAccessibleName(QStringLiteral("Доля первой части"));
  ScrollBar1 = new SliderBar(Qt::Horizontal, Panel2);
  ScrollBar1->setAccessibleName(QStringLiteral("Размер первой части"));
  ScrollBar1->setGeometry(48, 72, 393, 17);
  ScrollBar1->setRange(0, 100);
  ScrollBar1->setSingleStep(1);
  ScrollBar1->setPageStep(1);

  Panel1 = new QFrame(this);
  Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
  Panel1->setGeometry(104, 152, 313, 33);
  SetBackground(Panel1, kSplitBackground);
  Panel1->setAccessibleName(QStringLiteral("Число частей"));
  // The addresses of the members let one loop create and assign the buttons; index 0 is "2" and
  // index 5 is "7".
  std::array<QRadioButton**, 6> radios = {&RadioButton1, &RadioButton2, &RadioButton3,
                                          &RadioButton4, &RadioButton5, &RadioButton6};
  for (int i = 0; i < 6; ++i) {
    auto* radio = new QRadioButton(QString::number(i + 2), Panel1);
    radio->setGeometry(24 + 48 * i, 8, 40, 17);
    *radios[i] = radio;
  }
  // Checked before the signals are connected, so RadioButton1Click does not run during
  // construction.
  RadioButton1->setChecked(true);

  Panel7 = SegmentPicture(this, 3, 116);
  Panel6 = SegmentPicture(this, 4, 87);
  Panel5 = SegmentPicture(this, 5, 70);
  Panel4 = SegmentPicture(this, 6, 58);
  Panel3 = SegmentPicture(this, 7, 50);
  // Label4's line touches the pictures' top.
  Label3->raise();
  Label4->raise();

  const QFont buttonFont = PixelFont(kDesignFont, 16);
  Panel8 = new ButtonPanel(QStringLiteral("Выполнить"), this, buttonFont, kAqua);
  Panel8->setGeometry(104, 216, 113, 25);
  Panel9 = new ButtonPanel(QStringLiteral("Прекратить"), this, buttonFont, kOrange);
  Panel9->setGeometry(320, 216, 121, 25);
  for (ButtonPanel* panel : {Panel8, Panel9}) panel->AddSingleBorder();
  SetTabOrder({ScrollBar1, RadioButton1, RadioButton2, RadioButton3, RadioButton4, RadioButton5,
               RadioButton6, Panel8, Panel9});

  connect(ScrollBar1, &QScrollBar::valueChanged, this, &TForm2::ScrollBar1Change);
  // A radio button's handler runs when it becomes the chosen one.
  auto onChosen = [this](QRadioButton* radio, void (TForm2::*handler)()) {
    // toggled fires only on a change, so clicking the button already chosen does not reset the
    // cut. It also fires for the button being left, hence the test of `checked`.
    connect(radio, &QRadioButton::toggled, this, [this, handler](bool checked) {
      if (checked) (this->*handler)();
    });
  };
  onChosen(RadioButton1, &TForm2::RadioButton1Click);
  onChosen(RadioButton2, &TForm2::RadioButton2Click);
  onChosen(RadioButton3, &TForm2::RadioButton3Click);
  onChosen(RadioButton4, &TForm2::RadioButton4Click);
  onChosen(RadioButton5, &TForm2::RadioButton5Click);
  onChosen(RadioButton6, &TForm2::RadioButton6Click);
  connect(Panel8, &ButtonPanel::clicked, this, &TForm2::Panel8Click);
  connect(Panel9, &ButtonPanel::clicked, this, &TForm2::Panel9Click);
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The window system shows it again after a minimise; that is no new showing.
  if (event->spontaneous()) return;
  CentreOnScreen(this);
  FormShow();
}

// The steps count slider positions, not bytes. For 3000000000 bytes the scale below becomes 10, so
// a single step of 1000 positions moves the cut by 10000 bytes.
void TForm2::FormShow() {
  const std::int64_t size = size_;
  if (size > 1000000000) {
    ScrollBar1->setPageStep(10000);
    ScrollBar1->setSingleStep(1000);
  } else if (size > 10000000) {
    ScrollBar1->setPageStep(1000);
    ScrollBar1->setSingleStep(100);
  } else if (size > 100000) {
    ScrollBar1->setPageStep(100);
    ScrollBar1->setSingleStep(10);
  } else if (size > 1000) {
    ScrollBar1->setPageStep(100);
  } else if (size > 100) {
    ScrollBar1->setPageStep(10);
  }

  plan_ = kolvex::SplitPlan{};
  sliderScale_ = 0;

  ScrollBar1->setValue(0);
  Gauge1->setValue(0);
  ShowNumber(Label1, 0);
  ShowNumber(Label2, size);

  // The slider's positions are 32-bit: a larger source is cut at multiples of
  // the smallest scale that brings its size below the limit.
  for (std::int64_t scale : {1, 10, 100, 1000}) {
    // 3000000007 bytes are too many for scale 1 but not for 10, which gives positions 0 to
    // 300000000. The division rounds down, so the last position cuts at 3000000000 and leaves 7
    // bytes for part 2. The test also keeps the quotient within int.
    if (size < scale * kSliderLimit) {
      sliderScale_ = scale == 1 ? 0 : scale;
      ScrollBar1->setRange(0, static_cast<int>(size / scale));
      Gauge1->setRange(0, static_cast<int>(size / scale));
      break;
    }
  }
}

void TForm2::ScrollBar1Change() {
  const int position = ScrollBar1->value();
  Gauge1->setValue(position);
  // sliderScale_ is 64-bit, so the product does not overflow int. At position 0 part 1 is empty,
  // and RunSplit ends such a plan silently.
  const std::int64_t cut = sliderScale_ == 0 ? position : position * sliderScale_;
  plan_ = kolvex::MakeCutPlan(size_, cut);
  ShowNumber(Label1, cut);
  ShowNumber(Label2, size_ - cut);
}

void TForm2::RadioButton1Click() {
  // Cleared by hand because setValue(0) emits valueChanged only when the slider stood elsewhere.
  // With the slider already at 0, the sizes of an equal plan chosen before would otherwise remain.
  plan_.sizes.fill(0);
  ScrollBar1->setValue(0);
  Gauge1->setValue(0);
  ShowNumber(Label1, 0);
  ShowNumber(Label2, size_);
  for (QWidget* panel : {Panel3, Panel4, Panel5, Panel6, Panel7}) panel->hide();
  Label3->hide();
  Label4->hide();
  Panel2->show();
  // Replaces the 3 to 7 an equal plan leaves behind.
  plan_.count = 2;
}

// The panels are numbered against the parts, the two adding up to 10: 3 parts are Panel7, 7 parts
// Panel3.
QWidget* TForm2::SegmentPanel(int parts) {
  switch (parts) {
    case 3:
      return Panel7;
    case 4:
      return Panel6;
    case 5:
      return Panel5;
    case 6:
      return Panel4;
    default:
      return Panel3;
  }
}

void TForm2::ChooseEqualParts(int parts) {
  Panel2->hide();
  // The picture shown before is not remembered, so the five are hidden before one is shown.
  for (QWidget* panel : {Panel3, Panel4, Panel5, Panel6, Panel7}) panel->hide();
  SegmentPanel(parts)->show();
  Label3->show();
  Label4->show();
  plan_ = kolvex::MakeEqualPlan(size_, parts);
  ShowNumber(Label3, size_);
  // Rounded down for display: 100 bytes in 3 parts show 33. The sizes that get written are those
  // in plan_.
  ShowNumber(Label4, size_ / parts);
}

void TForm2::RadioButton2Click() {
  ChooseEqualParts(3);
}

void TForm2::RadioButton3Click() {
  ChooseEqualParts(4);
}

void TForm2::RadioButton4Click() {
  ChooseEqualParts(5);
}

void TForm2::RadioButton5Click() {
  ChooseEqualParts(6);
}

void TForm2::RadioButton6Click() {
  ChooseEqualParts(7);
}

void TForm2::Panel8Click() {
  accept();
}

void TForm2::Panel9Click() {
  // The rejected result makes the caller drop plan_, whatever it holds by then.
  reject();
}
