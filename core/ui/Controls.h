#pragma once

#include <QLabel>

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

// A panel used as a button: a caption in a bevelled frame. It reports presses
// and releases so that its window can lower and raise the bevel, and a click
// when the button is released over it.
class ButtonPanel : public QLabel {
  Q_OBJECT

 public:
  // The caption in `font` on a panel of `colour`; the font may shrink to fit.
  ButtonPanel(const QString& caption, QWidget* parent, const QFont& font, const QColor& colour);
  void SetBevelLowered(bool lowered);
  // A one-pixel line in the window-frame colour around the bevel, as a panel
  // with a single border has.
  void AddSingleBorder();

 signals:
  void mouseDown();
  void mouseUp();
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  int designPixels_ = 0;
  bool bordered_ = false;
};

// "MS Sans Serif" (or the system's stand-in) at a pixel height.
QFont PixelFont(const QString& family, int pixels);
// The design's text colour, black, on the backgrounds it gives.
inline const QColor kDesignText{0, 0, 0};
// A design colour behind a widget and the controls on it, with the design's
// text colour on it unless the widget has one of its own.
void SetBackground(QWidget* widget, const QColor& colour);
// A caption's own colour from the design.
void SetTextColour(QWidget* widget, const QColor& colour);
// A gauge's design colours: its background, its bar and its text.
void SetGaugeColours(QProgressBar* gauge, const QColor& background, const QColor& bar);
// Places a window, frame and all, in the middle of its screen.
void CentreOnScreen(QWidget* window);
