#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <vector>

// What the system's screen-reader bridge is told: every accessibility event Qt
// hands it while a ToldEvents lives, as a bridge plugin sees it. Qt tells the
// platform whether or not a reader listens, so this works offscreen too.
class ToldEvents {
 public:
  struct Told {
    QAccessible::Event type;
    QPointer<QObject> object;  // none for a part of a control, such as a list's line
    QAccessible::Role role;
    QString name;
    QVariant value;  // what a value change carried
  };

  ToldEvents();
  ~ToldEvents();
  ToldEvents(const ToldEvents&) = delete;
  ToldEvents& operator=(const ToldEvents&) = delete;

  const std::vector<Told>& All() const { return told_; }
  // Those of one type, about `object` (any object when none is given).
  std::vector<Told> Of(QAccessible::Event type, const QObject* object = nullptr) const;

  void Add(Told told) { told_.push_back(std::move(told)); }

 private:
  std::vector<Told> told_;
};
