#include "core/ui/Controls.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "core/ui/Accessible.h"
#include "core/ui/Design.h"
#include "core/ui/Notice.h"

namespace {

// The focus shows once the keyboard has moved it in the window, as Windows
// keeps focus rectangles from a user of the mouse.
bool ShowsFocus(const QWidget* widget) {
  return widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

// Windows' focus rectangle: every other pixel of a one-pixel frame, inverted
// against the background it lies on.
void DrawFocusRect(QPainter& painter, const QRect& rect, const QColor& background) {
  const QColor dots(background.red() ^ 0xFF, background.green() ^ 0xFF, background.blue() ^ 0xFF);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QBrush(dots, Qt::Dense4Pattern));
  painter.setBrushOrigin(rect.topLeft());
  painter.drawRect(rect.left(), rect.top(), rect.width(), 1);
  painter.drawRect(rect.left(), rect.bottom(), rect.width(), 1);
  painter.drawRect(rect.left(), rect.top(), 1, rect.height());
  painter.drawRect(rect.right(), rect.top(), 1, rect.height());
}

}  // namespace

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

NoticeLabel::NoticeLabel(const QString& text, QWidget* parent) : ClickLabel(text, parent) {
  UseAccessibleControls();
}

void NoticeLabel::showEvent(QShowEvent* event) {
  ClickLabel::showEvent(event);
  // Shown again with its window after a minimise, it brings no news.
  if (!event->spontaneous()) AnnounceNotice(this, text());
}

LabelButton::LabelButton(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
  setFocusPolicy(Qt::StrongFocus);
  UseAccessibleControls();
}

void LabelButton::Click() {
  emit clicked();
}

void LabelButton::SetDown(bool down) {
  down_ = down;
}

QRect LabelButton::FocusRect() const {
  // Where the label draws its caption, one pixel wider all round.
  const QRect caption =
      style()->itemTextRect(fontMetrics(), contentsRect(), alignment(), isEnabled(), text());
  return caption.adjusted(-1, -1, 1, 1) & rect();
}

void LabelButton::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!ShowsFocus(this)) return;
  QPainter painter(this);
  DrawFocusRect(painter, FocusRect(), palette().color(backgroundRole()));
}

void LabelButton::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  SetDown(true);
}

void LabelButton::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  SetDown(false);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
}

void LabelButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
      if (!event->isAutoRepeat()) SetDown(true);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // One press, one click, as with the mouse: a key held down does not repeat it.
      if (!event->isAutoRepeat()) Click();
      break;
    default:
      QLabel::keyPressEvent(event);
      return;
  }
  event->accept();
}

void LabelButton::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
    QLabel::keyReleaseEvent(event);
    return;
  }
  event->accept();
  if (!down_) return;
  SetDown(false);
  Click();
}

void LabelButton::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  update();
}

void LabelButton::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  // Space let go elsewhere clicks nothing here.
  if (down_) SetDown(false);
  update();
}

ButtonPanel::ButtonPanel(const QString& caption, QWidget* parent, const QFont& font,
                         const QColor& colour)
    : LabelButton(caption, parent) {
  setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setFont(font);
  SetBackground(this, colour);
}

void ButtonPanel::resizeEvent(QResizeEvent* event) {
  LabelButton::resizeEvent(event);
  // A stand-in for a missing design font can run wider: the caption shrinks
  // until it fits inside the bevel, clear of the focus rectangle's line on
  // each side, rather than being cut. The design's own captions fit as drawn.
  if (designPixels_ == 0) designPixels_ = font().pixelSize();
  QFont fitted = font();
  for (int pixels = designPixels_; pixels > 6; --pixels) {
    fitted.setPixelSize(pixels);
    if (QFontMetrics(fitted).horizontalAdvance(text()) <= contentsRect().width() - 2) break;
  }
  setFont(fitted);
}

void ButtonPanel::AddSingleBorder() {
  bordered_ = true;
  // The frame keeps this inset whatever the size: the bevel starts one pixel in.
  setFrameRect(rect().adjusted(1, 1, -1, -1));
  update();
}

QRect ButtonPanel::FocusRect() const {
  // Inside the bevel, one pixel off it, as on Windows' own buttons.
  return contentsRect().adjusted(1, 1, -1, -1);
}

void ButtonPanel::paintEvent(QPaintEvent* event) {
  LabelButton::paintEvent(event);
  if (!bordered_) return;
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ButtonPanel::SetDown(bool down) {
  LabelButton::SetDown(down);
  if (sinks_) setFrameShadow(down ? QFrame::Sunken : QFrame::Raised);
}

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void PushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!enter) {
    QPushButton::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) click();
  event->accept();
}

SliderBar::SliderBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
  setFocusPolicy(Qt::StrongFocus);
  UseAccessibleControls();
}

void SliderBar::keyPressEvent(QKeyEvent* event) {
  // Qt's scroll bar moves left on the right arrow and right on the left one;
  // Windows' moves the way the arrow points, as Down, Page Down and End do here.
  switch (event->key()) {
    case Qt::Key_Left:
      triggerAction(SliderSingleStepSub);
      break;
    case Qt::Key_Right:
      triggerAction(SliderSingleStepAdd);
      break;
    default:
      QScrollBar::keyPressEvent(event);
      return;
  }
  event->accept();
}

QFont PixelFont(const QString& family, int pixels) {
  QFont font(family);
  font.setPixelSize(pixels);
  return font;
}

// The colours are the design's where it gives a background, and the desktop's
// palette where it gives none: a text on a design colour takes the design's
// text colour with it, since a dark palette's light text would vanish on the
// light design colours. Controls without a design colour (push buttons, text
// fields, check marks, the item list) keep both from the palette.
void SetBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  // For the widget and the controls on it that set no text colour of their own.
  if (!palette.isBrushSet(QPalette::Active, QPalette::WindowText)) {
    palette.setColor(QPalette::WindowText, kDesignText);
  }
  // A text box's own background; set on a panel it would tint every text box on it.
  if (qobject_cast<QAbstractScrollArea*>(widget)) {
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, kDesignText);
  }
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

void SetGaugeColours(QProgressBar* gauge, const QColor& background, const QColor& bar) {
  gauge->setStyleSheet(QStringLiteral("QProgressBar { background: %1; color: %3;"
                                      " border: 1px solid #808080; }"
                                      "QProgressBar::chunk { background: %2; }")
                           .arg(background.name(), bar.name(), kDesignText.name()));
}

void CentreOnScreen(QWidget* window) {
  QRect frame = window->frameGeometry();
  frame.moveCenter(window->screen()->availableGeometry().center());
  window->move(frame.topLeft());
}

void SetTabOrder(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    if (previous != nullptr) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}
