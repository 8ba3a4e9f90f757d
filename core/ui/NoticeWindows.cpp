#include <QAccessibleValueChangeEvent>
#include <QWidget>

#include "core/ui/Notice.h"

// UI Automation speaks no text for appearing; Qt raises its notification event,
// which Narrator and NVDA read, for a value change that carries text.
QAccessible::Role NoticeRole() {
  return QAccessible::StaticText;
}

void AnnounceNotice(QWidget* notice, const QString& text) {
  QAccessibleValueChangeEvent event(notice, text);
  QAccessible::updateAccessibility(&event);
}
