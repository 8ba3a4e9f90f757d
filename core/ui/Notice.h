#pragma once

#include <QAccessible>
#include <QString>

class QWidget;

// How a screen reader learns of news that comes into view, such as "Всё! Готово":
// each system's bridge takes it its own way.

// The role in which a notice shows itself.
QAccessible::Role NoticeRole();
// Has a screen reader tell `text` once, as `notice` comes into view.
void AnnounceNotice(QWidget* notice, const QString& text);
