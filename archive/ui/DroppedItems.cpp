/*
 * Keeps the paths and the view's text in step by making each change to both, since removal takes
 * the view's last block to be the last path.
 */
#include "archive/ui/DroppedItems.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

#include "archive/ItemList.h"
#include "core/ui/Paths.h"

bool DroppedItems::Add(const QString& path) {
  if (Count() >= kolvex::MaxItems) return false;
  // The first path replaces whatever the view still shows; an append would go below it.
  if (paths_.isEmpty()) {
    view_->setPlainText(path);
  } else {
    view_->appendPlainText(path);
  }
  paths_ << path;
  return true;
}

void DroppedItems::RemoveLast() {
  if (paths_.isEmpty()) return;
  // The last line, with the line break in front of it unless it is the only one.
  QTextCursor cursor(view_->document()->lastBlock());
  // From "a", "b" the cursor steps back over the break, leaving "a" without an empty line.
  if (paths_.size() > 1) cursor.movePosition(QTextCursor::PreviousCharacter);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  paths_.removeLast();
}

void DroppedItems::Clear() {
  view_->clear();
  paths_.clear();
}

std::vector<std::string> DroppedItems::LocalPaths() const {
  std::vector<std::string> paths;
  for (const QString& path : paths_) paths.push_back(LocalPath(path));
  return paths;
}
