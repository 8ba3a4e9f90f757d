// The plugin below is linked into the tests, not loaded from a folder.
#ifndef QT_STATICPLUGIN
#define QT_STATICPLUGIN
#endif

#include "support/ToldEvents.h"

#include <QAccessibleBridgePlugin>
#include <QtPlugin>

namespace {

// The recorder that events go to now; null when none lives, and events are then dropped.
ToldEvents* listening = nullptr;

// Qt creates the bridge through the plugin, so a test has no hold on it; the two meet only through
// `listening`.
class RecordingBridge : public QAccessibleBridge {
 public:
  void setRootObject(QAccessibleInterface*) override {}

  void notifyAccessibilityUpdate(QAccessibleEvent* event) override {
    if (listening == nullptr) return;
    ToldEvents::Told told{event->type(), event->object(), QAccessible::NoRole, {}, {}};
    // An event may have no interface to ask; the role then stays NoRole and the name empty.
    if (QAccessibleInterface* about = event->accessibleInterface()) {
      told.role = about->role();
      told.name = about->text(QAccessible::Name);
    }
    if (event->type() == QAccessible::ValueChanged) {
      // Only a ValueChanged event is of this class, so the cast depends on the type check above.
      told.value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    }
    listening->Add(std::move(told));
  }
};

}  // namespace

class RecordingBridgePlugin : public QAccessibleBridgePlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "ToldEvents.json")

 public:
  QAccessibleBridge* create(const QString&) override { return new RecordingBridge; }
};

// A static plugin is unknown to Qt until it is imported; without this no RecordingBridge would be
// made and nothing recorded.
Q_IMPORT_PLUGIN(RecordingBridgePlugin)

ToldEvents::ToldEvents() {
  listening = this;
}

ToldEvents::~ToldEvents() {
  listening = nullptr;
}

std::vector<ToldEvents::Told> ToldEvents::Of(QAccessible::Event type, const QObject* object) const {
  std::vector<Told> found;
  for (const Told& told : told_) {
    // A noted object that has since been destroyed reads as null, so its events turn up only when
    // no object is asked for.
    if (told.type == type && (object == nullptr || told.object == object)) found.push_back(told);
  }
  return found;
}

#include "ToldEvents.moc"
