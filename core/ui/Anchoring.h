#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Fixed layouts whose controls follow the window's edges: a control anchored to
// both opposite edges stretches, to the far edge only it moves with it, and to
// neither it keeps its place relative to the centre.
class Anchoring {
 public:
  enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

  explicit Anchoring(QSize designSize) : design_(designSize) {}
  // Places the widget at its design rectangle and remembers how it follows the edges.
  void Place(QWidget* widget, QRect rect, int edges = Left | Top);
  void Apply(QSize size) const;

 private:
  struct Entry {
    QWidget* widget;
    QRect rect;
    int edges;
  };
  QSize design_;
  std::vector<Entry> entries_;
};
