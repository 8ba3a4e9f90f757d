#include "core/ui/Controls.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
}

ButtonPanel::ButtonPanel(const QString& caption, QWidget* parent, const QFont& font,
                         const QColor& colour)
    : QLabel(caption, parent) {
  setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setFont(font);
  SetBackground(this, colour);
}

void ButtonPanel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  // A stand-in for a missing design font can run wider: the caption shrinks
  // until it fits inside the bevel rather than being cut.
  if (designPixels_ == 0) designPixels_ = font().pixelSize();
  QFont fitted = font();
  for (int pixels = designPixels_; pixels > 6; --pixels) {
    fitted.setPixelSize(pixels);
    if (QFontMetrics(fitted).horizontalAdvance(text()) <= contentsRect().width() - 4) break;
  }
  setFont(fitted);
}

void ButtonPanel::AddSingleBorder() {
  bordered_ = true;
  // The frame keeps this inset whatever the size: the bevel starts one pixel in.
  setFrameRect(rect().adjusted(1, 1, -1, -1));
  update();
}

void ButtonPanel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!bordered_) return;
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ButtonPanel::SetBevelLowered(bool lowered) {
  setFrameShadow(lowered ? QFrame::Sunken : QFrame::Raised);
}

void ButtonPanel::mousePressEvent(QMouseEvent* event) {
  QLabel::mousePressEvent(event);
  emit mouseDown();
}

void ButtonPanel::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  emit mouseUp();
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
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
