/*
 * Builds the objects through which Qt describes the program's own controls to a screen reader.
 * ControlsFactory, installed by UseAccessibleControls, picks a wrapper by class name, and Qt keeps
 * it under an id. The wrappers hold no copy of a caption or value: they ask the widget at each
 * call. A list memo's wrapper also hands out an object per line, found through a table of ids, so
 * TellLinesChanged has to follow a change in the number of lines to keep that table in step.
 */
#include "core/ui/Accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

#include "core/ui/Controls.h"
#include "core/ui/ListMemo.h"
#include "core/ui/Notice.h"

namespace {

// A label that acts as a button: a button, named by its caption, that a screen
// reader can press.
class LabelButtonAccessible : public QAccessibleWidget {
 public:
  explicit LabelButtonAccessible(LabelButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    // A name set on the widget wins; the caption serves only while none is set.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Button()->text();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = Button()->IsDown();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (widget()->isEnabled()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // Tested again here, since a reader may act on a list of actions it fetched before the button
    // was disabled or hidden.
    if (!widget()->isEnabled() || !widget()->isVisible()) return;
    // Once the reader's call has returned: the command may hold a modal dialog open.
    QMetaObject::invokeMethod(Button(), &LabelButton::Click, Qt::QueuedConnection);
  }

 private:
  // The cast is unchecked: it holds because the factory makes this wrapper only for a LabelButton
  // or a class derived from it.
  LabelButton* Button() const { return static_cast<LabelButton*>(widget()); }
};

// A notice: its text, in the role through which this system's screen readers
// take news.
class NoticeAccessible : public QAccessibleWidget {
 public:
  explicit NoticeAccessible(QLabel* label) : QAccessibleWidget(label, NoticeRole()) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
      return static_cast<QLabel*>(widget())->text();
    }
    return QAccessibleWidget::text(t);
  }
};

// A scroll bar that serves as a slider: a slider, with its value.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SliderAccessible(QScrollBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Qt finds the value methods only through this call; inheriting the interface is not enough.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Bar()->value());
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return Bar()->value(); }
  // The scroll bar keeps the value in its range: with a range of 0 to 100, a request for 150 sets
  // 100.
  void setCurrentValue(const QVariant& value) override { Bar()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return Bar()->maximum(); }
  QVariant minimumValue() const override { return Bar()->minimum(); }
  QVariant minimumStepSize() const override { return Bar()->singleStep(); }

 private:
  QScrollBar* Bar() const { return static_cast<QScrollBar*>(widget()); }
};

// One line of a list memo, as an item of its list.
class LineAccessible : public QAccessibleInterface {
 public:
  LineAccessible(ListMemo* memo, int index) : memo_(memo), index_(index) {}

  const ListMemo* Memo() const { return memo_; }
  int Index() const { return index_; }
  // The line has gone from the memo; only the news of its going is still to be told.
  void Retire() { retired_ = true; }

  bool isValid() const override { return memo_ && !retired_; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return memo_ ? memo_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return memo_ ? QAccessible::queryAccessibleInterface(memo_) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    return memo_ && t == QAccessible::Name ? memo_->Line(index_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return memo_ ? memo_->LineRect(index_) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    if (!memo_) {
      state.invisible = true;
      return state;
    }
    state.focusable = true;
    // Only the current line of a memo that itself has the focus counts as focused.
    state.focused = memo_->hasFocus() && memo_->CurrentLine() == index_;
    state.invisible = !memo_->isVisible();
    // Compared in screen coordinates: a viewport 200 pixels high whose top is at 100 covers 100 to
    // 299, so a line starting at 310 is off screen.
    const QRect shown(memo_->viewport()->mapToGlobal(QPoint(0, 0)), memo_->viewport()->size());
    state.offscreen = !shown.intersects(rect());
    return state;
  }

 private:
  // Becomes null when the memo is destroyed, so an object a reader still holds answers with empty
  // values.
  QPointer<ListMemo> memo_;
  // A position, not a particular text: the object reads whatever line the memo now has there.
  int index_;
  bool retired_ = false;
};

// A list memo as a list of its lines. The lines' interfaces are made as a
// reader asks for them and kept, so that each line stays the same object for it.
class ListMemoAccessible : public QAccessibleWidget {
 public:
  explicit ListMemoAccessible(ListMemo* memo) : QAccessibleWidget(memo, QAccessible::List) {}

  int childCount() const override { return Memo()->LineCount(); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // The table grows only as far as asked, with 0 for a line that has no object yet: child(4) on
    // an empty table makes five slots and fills the last.
    if (index >= static_cast<int>(lines_.size())) lines_.resize(index + 1, 0);
    if (lines_[index] == 0) {
      lines_[index] = QAccessible::registerAccessibleInterface(new LineAccessible(Memo(), index));
    }
    return QAccessible::accessibleInterface(lines_[index]);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* line = dynamic_cast<const LineAccessible*>(child);
    // Objects of another kind, or lines of another memo, give -1.
    return line != nullptr && line->Memo() == Memo() && line->isValid() ? line->Index() : -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i) {
      if (Memo()->LineRect(i).contains(x, y)) return child(i);
    }
    return nullptr;
  }

  QAccessibleInterface* focusChild() const override {
    // A current line outside the list, such as -1, gives null through child().
    return Memo()->hasFocus() ? child(Memo()->CurrentLine()) : nullptr;
  }

  // Tells of the lines that came or went, and lets go of those that went.
  void LinesChanged(int before, int lines) {
    // Only lines that were given an object need this: going from 5 lines to 3 with a table of 4
    // slots, the loop visits index 3 alone.
    for (int i = lines; i < std::min(before, static_cast<int>(lines_.size())); ++i) {
      if (lines_[i] == 0) continue;
      QAccessibleInterface* line = QAccessible::accessibleInterface(lines_[i]);
      QAccessibleEvent gone(line, QAccessible::ObjectDestroyed);
      QAccessible::updateAccessibility(&gone);
      static_cast<LineAccessible*>(line)->Retire();
      QAccessible::deleteAccessibleInterface(lines_[i]);
    }
    // Drops the ids of deleted objects; otherwise a line added later at that index would look up a
    // dead id instead of getting a new object.
    if (lines < static_cast<int>(lines_.size())) lines_.resize(lines);
    // From 3 lines to 5 this announces indexes 3 and 4. The memo must already hold the new lines,
    // because child() checks the index against its present count and would return null.
    for (int i = before; i < lines; ++i) {
      QAccessibleEvent came(child(i), QAccessible::ObjectCreated);
      QAccessible::updateAccessibility(&came);
    }
  }

 protected:
  ~ListMemoAccessible() override {
    // Qt's registry owns the line objects, so clearing the table alone would leave them behind.
    for (QAccessible::Id id : lines_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

 private:
  ListMemo* Memo() const { return static_cast<ListMemo*>(widget()); }

  // Mutable because child() is const in Qt's interface yet fills the table.
  mutable std::vector<QAccessible::Id> lines_;
};

// Qt tries an object's own class name first and then those of its base classes, so a ButtonPanel
// arrives here as a LabelButton. Null leaves the object to Qt's other factories.
QAccessibleInterface* ControlsFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("LabelButton")) {
    return new LabelButtonAccessible(static_cast<LabelButton*>(object));
  }
  if (className == QLatin1String("NoticeLabel")) {
    return new NoticeAccessible(static_cast<NoticeLabel*>(object));
  }
  if (className == QLatin1String("SliderBar")) {
    return new SliderAccessible(static_cast<SliderBar*>(object));
  }
  if (className == QLatin1String("ListMemo")) {
    return new ListMemoAccessible(static_cast<ListMemo*>(object));
  }
  return nullptr;
}

}  // namespace

void UseAccessibleControls() {
  // The static's initialiser runs once, so each control's constructor can call this without
  // installing the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(ControlsFactory);
    return true;
  }();
  (void)installed;
}

void TellLinesChanged(ListMemo* memo, int before, int lines) {
  // The query makes the wrapper if there is none yet; its table is then empty, and only added
  // lines are told of.
  auto* list = dynamic_cast<ListMemoAccessible*>(QAccessible::queryAccessibleInterface(memo));
  if (list != nullptr) list->LinesChanged(before, lines);
}

void TellLineFocused(ListMemo* memo, int line) {
  // No current line, no news: a child of -1 would make the event speak of the memo itself.
  if (line < 0) return;
  QAccessibleEvent event(memo, QAccessible::Focus);
  event.setChild(line);
  QAccessible::updateAccessibility(&event);
}
