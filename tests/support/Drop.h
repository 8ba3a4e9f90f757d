#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <string>
#include <vector>

// Drags local paths onto a shown window and drops them in one movement over
// `over` (the window itself when none), as a file manager does: through the
// window system, so that Qt picks the widget under the pointer that takes
// drops, with the paths offered as text too.
inline void DropPaths(QWidget* window, const std::vector<std::string>& paths,
                      QWidget* over = nullptr) {
  QList<QUrl> urls;
  for (const std::string& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  QMimeData mime;
  mime.setUrls(urls);
  if (!urls.isEmpty()) mime.setText(urls.constFirst().toString());
  QWidget* target = over != nullptr ? over : window;
  const QPointF at = target->mapTo(window, target->rect().center());
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->windowHandle(), &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window->windowHandle(), &drop);
}
