#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QPlainTextEdit;

// The item list: the paths of the files and folders dropped for the pack, at
// most kolvex::MaxItems, shown one per line in `view`.
class DroppedItems {
 public:
  explicit DroppedItems(QPlainTextEdit* view) : view_(view) {}

  int Count() const { return static_cast<int>(paths_.size()); }
  // Adds a path at the end; false when the list is full.
  bool Add(const QString& path);
  // Removes the last path and its line, if there is one.
  void RemoveLast();
  // Empties the list and its view.
  void Clear();
  // The paths in the order they were added, as the engine takes them.
  std::vector<std::string> LocalPaths() const;

 private:
  QPlainTextEdit* view_;
  QStringList paths_;
};
