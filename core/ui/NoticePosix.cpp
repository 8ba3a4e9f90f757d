#include "core/ui/Notice.h"

// A screen reader on AT-SPI (Orca) speaks a notification as soon as it is
// showing, and Qt tells the bus that by itself when the label is shown.
QAccessible::Role NoticeRole() {
  return QAccessible::Notification;
}

void AnnounceNotice(QWidget*, const QString&) {}
