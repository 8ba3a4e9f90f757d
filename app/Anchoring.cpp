/*
 * Keeps widgets laid out for a design size in step with a resized window: Place sets and records
 * each rectangle, and Apply works from those records, not from current positions, so rounding
 * never adds up over repeated resizes.
 */
#include "app/Anchoring.h"

#include <QWidget>

namespace {

// Start and length along one axis for a growth of `delta` pixels.
std::pair<int, int> Follow(int start, int length, int delta, bool nearEdge, bool farEdge) {
  if (nearEdge && farEdge) return {start, length + delta};
  if (farEdge) return {start + delta, length};
  if (nearEdge) return {start, length};
  // Tied to neither edge, it moves by half the growth, cut toward zero: 5 gives 2, -5 gives -2.
  return {start + delta / 2, length};
}

}  // namespace

void Anchoring::Place(QWidget* widget, QRect rect, int edges) {
  widget->setGeometry(rect);
  entries_.push_back({widget, rect, edges});
}

void Anchoring::Apply(QSize size) const {
  int dx = size.width() - design_.width();
  int dy = size.height() - design_.height();
  for (const Entry& e : entries_) {
    auto [x, w] = Follow(e.rect.x(), e.rect.width(), dx, e.edges & Left, e.edges & Right);
    auto [y, h] = Follow(e.rect.y(), e.rect.height(), dy, e.edges & Top, e.edges & Bottom);
    e.widget->setGeometry(x, y, w, h);
  }
}
