#include "core/ui/Anchoring.h"

#include <QCheckBox>
#include <QLabel>

#include "core/ui/Controls.h"

namespace {

// Start and length along one axis for a growth of `delta` pixels.
std::pair<int, int> Follow(int start, int length, int delta, bool nearEdge, bool farEdge) {
  if (nearEdge && farEdge) return {start, length + delta};
  if (farEdge) return {start + delta, length};
  if (nearEdge) return {start, length};
  return {start + delta / 2, length};
}

// The design's fonts may be missing, and a stand-in can run wider: a label or
// check box grows to show its whole text, on the side its text is aligned away from.
QRect FitText(QWidget* widget, QRect rect) {
  if (qobject_cast<ButtonPanel*>(widget)) return rect;  // a button keeps its size
  Qt::Alignment align = Qt::AlignLeft;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    align = label->alignment();
  } else if (!qobject_cast<QCheckBox*>(widget)) {
    return rect;
  }
  int extra = widget->sizeHint().width() - rect.width();
  if (extra <= 0) return rect;
  if (align & Qt::AlignRight) return rect.adjusted(-extra, 0, 0, 0);
  if (align & Qt::AlignHCenter) return rect.adjusted(-extra / 2, 0, extra - extra / 2, 0);
  return rect.adjusted(0, 0, extra, 0);
}

}  // namespace

void Anchoring::Place(QWidget* widget, QRect rect, int edges) {
  rect = FitText(widget, rect);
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
