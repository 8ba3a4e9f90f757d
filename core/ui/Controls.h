#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <initializer_list>

class QMouseEvent;
class QProgressBar;

// A label that reacts to a click like a button, with the hand pointer.
class ClickLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickLabel(const QString& text, QWidget* parent);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A label that brings news, such as "Всё! Готово": a screen reader tells it
// once each time it comes into view.
class NoticeLabel : public ClickLabel {
  Q_OBJECT

 public:
  explicit NoticeLabel(const QString& text, QWidget* parent);

 protected:
  void showEvent(QShowEvent* event) override;
};

// A label that acts as a button: Tab reaches it, and a click, Space or Enter
// runs it. Once the keyboard has moved the focus in its window, a dotted
// rectangle shows where the focus is, as Windows draws on its own buttons. A
// screen reader sees a button named by its caption, which it can press.
class LabelButton : public QLabel {
  Q_OBJECT

 public:
  LabelButton(const QString& caption, QWidget* parent);
  // What a click does; Space, Enter and a screen reader's press come here too.
  void Click();
  // Whether a mouse button or Space holds it down.
  bool IsDown() const { return down_; }

 signals:
  void clicked();

 protected:
  // Where the focus rectangle goes: around the caption.
  virtual QRect FocusRect() const;
  virtual void SetDown(bool down);

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool down_ = false;
};

// A panel used as a button: a caption in a bevelled frame, which sinks while a
// mouse button or Space holds it down.
class ButtonPanel : public LabelButton {
  Q_OBJECT

 public:
  // The caption in `font` on a panel of `colour`; the font may shrink to fit.
  ButtonPanel(const QString& caption, QWidget* parent, const QFont& font, const QColor& colour);
  // A one-pixel line in the window-frame colour around the bevel, as a panel
  // with a single border has.
  void AddSingleBorder();
  // The bevel stays raised while the panel is pressed.
  void StayRaised() { sinks_ = false; }

 protected:
  QRect FocusRect() const override;
  void SetDown(bool down) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int designPixels_ = 0;
  bool bordered_ = false;
  bool sinks_ = true;
};

// A push button that acts on Enter too while it has the focus, as a Windows
// button does in any window; Qt's does so only in a dialog.
class PushButton : public QPushButton {
  Q_OBJECT

 public:
  PushButton(const QString& text, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A scroll bar that sets a value, as a slider does: Tab reaches it, the arrow,
// page and Home and End keys move it, and a screen reader sees a slider.
class SliderBar : public QScrollBar {
  Q_OBJECT

 public:
  SliderBar(Qt::Orientation orientation, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// "MS Sans Serif" (or the system's stand-in) at a pixel height.
QFont PixelFont(const QString& family, int pixels);
// A design colour behind a widget and the controls on it, with the design's
// text colour on it unless the widget has one of its own.
void SetBackground(QWidget* widget, const QColor& colour);
// A caption's own colour from the design.
void SetTextColour(QWidget* widget, const QColor& colour);
// A gauge's design colours: its background, its bar and its text.
void SetGaugeColours(QProgressBar* gauge, const QColor& background, const QColor& bar);
// Places a window, frame and all, in the middle of its screen.
void CentreOnScreen(QWidget* window);
// Tab takes the focus through `widgets` in this order.
void SetTabOrder(std::initializer_list<QWidget*> widgets);
