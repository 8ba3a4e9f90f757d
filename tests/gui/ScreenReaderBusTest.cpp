// A screen reader's view of the window program over the real AT-SPI bus, as
// Orca has it on a Linux desktop: the test starts a display, a session bus and
// the accessibility bus, runs kolvex on them and reads it as a client.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAccessibleActionInterface>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "support/QStringPrint.h"
#include "testkit/TempDir.h"

namespace {

using namespace std::chrono_literals;

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
// AT-SPI's number of the state "showing" (AtspiStateType).
constexpr uint kShowing = 25;

// A helper program of the test's: in a process group of its own, so that what
// it starts in turn (the bus starts services) ends with it.
class Helper {
 public:
  Helper() {
    process_.setChildProcessModifier([] { ::setpgid(0, 0); });
  }
  ~Helper() {
    if (process_.state() == QProcess::NotRunning) return;
    ::kill(-static_cast<pid_t>(process_.processId()), SIGTERM);
    if (!process_.waitForFinished(5000)) {
      ::kill(-static_cast<pid_t>(process_.processId()), SIGKILL);
      process_.waitForFinished(5000);
    }
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;

  // Starts `program` and returns the first line it prints: the display's
  // number or the bus's address it was asked for; nothing if it printed none.
  std::optional<QString> StartForLine(const QString& program, const QStringList& arguments,
                                      const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(program, arguments);
    if (!process_.waitForStarted(10000)) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!process_.canReadLine() && std::chrono::steady_clock::now() < deadline) {
      if (!process_.waitForReadyRead(1000) && process_.state() == QProcess::NotRunning) break;
    }
    if (!process_.canReadLine()) return std::nullopt;
    return QString::fromLocal8Bit(process_.readLine()).trimmed();
  }

  QString Errors() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

 private:
  QProcess process_;
};

// An object on the accessibility bus.
struct Object {
  QString bus;
  QString path;
};

// What a screen reader asks of the objects of another program, over AT-SPI.
class Reader {
 public:
  explicit Reader(QDBusConnection bus) : bus_(bus) {}

  QDBusMessage Call(const Object& o, const QString& interface, const QString& method,
                    const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(o.bus, o.path, interface, method);
    call.setArguments(arguments);
    return bus_.call(call, QDBus::Block, 10000);
  }

  std::vector<Object> Children(const Object& o) {
    std::vector<Object> children;
    const QDBusMessage reply = Call(o, kAccessible, QStringLiteral("GetChildren"));
    if (reply.type() != QDBusMessage::ReplyMessage) return children;
    const auto array = reply.arguments().at(0).value<QDBusArgument>();
    array.beginArray();
    while (!array.atEnd()) {
      QString bus;
      QDBusObjectPath path;
      array.beginStructure();
      array >> bus >> path;
      array.endStructure();
      children.push_back({bus, path.path()});
    }
    array.endArray();
    return children;
  }

  QString Name(const Object& o) {
    const QDBusMessage reply = Call(o, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {kAccessible, QStringLiteral("Name")});
    if (reply.type() != QDBusMessage::ReplyMessage) return {};
    return reply.arguments().at(0).value<QDBusVariant>().variant().toString();
  }

  QString Role(const Object& o) {
    const QDBusMessage reply = Call(o, kAccessible, QStringLiteral("GetRoleName"));
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().at(0).toString()
                                                      : QString();
  }

  bool Showing(const Object& o) {
    const QDBusMessage reply = Call(o, kAccessible, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    const auto words = qdbus_cast<QList<uint>>(reply.arguments().at(0));
    return words.size() > 0 && (words[0] >> kShowing & 1) != 0;
  }

  // Does the object's press action, as a reader does when the user asks it to.
  bool Press(const Object& o) {
    const QString interface = QStringLiteral("org.a11y.atspi.Action");
    const QDBusMessage reply = Call(o, interface, QStringLiteral("GetActions"));
    if (reply.type() != QDBusMessage::ReplyMessage) return false;
    const auto array = reply.arguments().at(0).value<QDBusArgument>();
    int press = -1;
    array.beginArray();
    for (int i = 0; !array.atEnd(); ++i) {
      QString name, description, keys;
      array.beginStructure();
      array >> name >> description >> keys;
      array.endStructure();
      if (name == QAccessibleActionInterface::pressAction() && press < 0) press = i;
    }
    array.endArray();
    if (press < 0) return false;
    const QDBusMessage done = Call(o, interface, QStringLiteral("DoAction"), {press});
    return done.type() == QDBusMessage::ReplyMessage && done.arguments().at(0).toBool();
  }

  // The first object below `o` (itself included) for which `match` holds.
  std::optional<Object> Find(const Object& o, const std::function<bool(const Object&)>& match) {
    if (match(o)) return o;
    for (const Object& child : Children(o)) {
      if (auto found = Find(child, match)) return found;
    }
    return std::nullopt;
  }

  // Every object below `o` as role and name, of those that show.
  void Shown(const Object& o, std::vector<std::pair<QString, QString>>& seen) {
    for (const Object& child : Children(o)) {
      if (!Showing(child)) continue;
      seen.emplace_back(Role(child), Name(child));
      Shown(child, seen);
    }
  }

 private:
  QDBusConnection bus_;
};

// Asks `found` again every tenth of a second until it finds something or time is up.
std::optional<Object> WaitFor(const std::function<std::optional<Object>()>& found) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto object = found()) return object;
    QThread::msleep(100);
  }
  return std::nullopt;
}

// Says loudly why the test cannot run here, then skips it.
#define SKIP_LOUDLY(why)                                                                   \
  do {                                                                                     \
    std::fprintf(stderr, "\n*** The screen-reader bus test did NOT run: %s ***\n\n", why); \
    GTEST_SKIP() << why;                                                                   \
  } while (false)

}  // namespace

TEST(ScreenReaderBus, AReaderFindsTheMainWindowsButtonsAndPressesHelp) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
  if (xvfb.isEmpty() || dbus.isEmpty()) {
    SKIP_LOUDLY("Xvfb or dbus-daemon is missing (packages xvfb, dbus-daemon, at-spi2-core)");
  }
  TempDir home;
  // The programs' own, as a desktop session gives them one.
  std::filesystem::permissions(home.Path(), std::filesystem::perms::owner_all);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.Path()));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(home.Path()));

  // Qt's AT-SPI bridge comes with its X11 platform only, not with the offscreen one.
  // The accessibility bus's launcher leaves its address on the display and
  // goes; with no client left an X server starts afresh, which a program
  // connecting just then does not survive.
  Helper display;
  const auto number = display.StartForLine(
      xvfb, {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
      environment);
  if (!number) SKIP_LOUDLY(qPrintable("Xvfb did not start: " + display.Errors()));
  environment.insert(QStringLiteral("DISPLAY"), ":" + *number);

  Helper session;
  const auto address =
      session.StartForLine(dbus, {"--session", "--nofork", "--print-address"}, environment);
  if (!address) SKIP_LOUDLY(qPrintable("the session bus did not start: " + session.Errors()));
  QDBusConnection sessionBus = QDBusConnection::connectToBus(*address, "kolvex-test-session");
  ASSERT_TRUE(sessionBus.isConnected());
  // The accessibility bus, started on this first call as a desktop starts it.
  const QDBusMessage where = sessionBus.call(
      QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
      QDBus::Block, 30000);
  if (where.type() != QDBusMessage::ReplyMessage) {
    SKIP_LOUDLY(qPrintable("the accessibility bus did not start: " + where.errorMessage()));
  }
  QDBusConnection a11yBus =
      QDBusConnection::connectToBus(where.arguments().at(0).toString(), "kolvex-test-a11y");
  ASSERT_TRUE(a11yBus.isConnected());
  Reader reader(a11yBus);

  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), *address);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
  QProcess kolvex;
  kolvex.setProcessEnvironment(environment);
  kolvex.start(QStringLiteral(KOLVEX_WINDOW), QStringList());
  ASSERT_TRUE(kolvex.waitForStarted(10000));
  // What the program said, should it have ended: nothing reads it before.
  auto said = [&kolvex] {
    kolvex.waitForFinished(1000);
    return kolvex.readAllStandardError().toStdString();
  };

  // The program registers with the desktop's registry, as every one does.
  const Object registry{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
  const auto window = WaitFor([&]() -> std::optional<Object> {
    for (const Object& program : reader.Children(registry)) {
      for (const Object& w : reader.Children(program)) {
        if (reader.Name(w) == "Kolvex") return w;
      }
    }
    return std::nullopt;
  });
  ASSERT_TRUE(window) << said();
  const Object program{window->bus, "/org/a11y/atspi/accessible/root"};

  std::vector<std::pair<QString, QString>> seen;
  reader.Shown(*window, seen);
  std::vector<QString> buttons;
  for (const auto& [role, name] : seen) {
    if (role == "push button") buttons.push_back(name);
  }
  EXPECT_EQ(buttons, (std::vector<QString>{"Разделить файл на части", "Собрать части файла",
                                           "Собрать всё в один файл", "Восстановить файлы, папки",
                                           "Справка", "Закрыть"}));
  using Seen = std::pair<QString, QString>;
  EXPECT_NE(std::find(seen.begin(), seen.end(), Seen("check box", "Авт. сборка файла")),
            seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), Seen("progress bar", "Ход выполнения")),
            seen.end());

  auto named = [&](const QString& role, const QString& name) {
    return [&reader, role, name](const Object& o) {
      return reader.Role(o) == role && reader.Name(o) == name && reader.Showing(o);
    };
  };
  const auto help = reader.Find(*window, named("push button", "Справка"));
  ASSERT_TRUE(help);
  ASSERT_TRUE(reader.Press(*help));
  const auto helpWindow = WaitFor([&]() -> std::optional<Object> {
    for (const Object& w : reader.Children(program)) {
      if (reader.Name(w) == "Справка") return w;
    }
    return std::nullopt;
  });
  ASSERT_TRUE(helpWindow) << said();
  EXPECT_TRUE(reader.Find(*helpWindow, named("push button", "Сайт программы")));

  // Closed from the reader as well: the help window, then the program.
  const auto closeHelp = reader.Find(*helpWindow, named("push button", "Закрыть"));
  ASSERT_TRUE(closeHelp);
  ASSERT_TRUE(reader.Press(*closeHelp));
  const auto stillOpen = WaitFor([&]() -> std::optional<Object> {
    for (const Object& w : reader.Children(program)) {
      if (reader.Name(w) == "Справка") return std::nullopt;
    }
    return program;
  });
  ASSERT_TRUE(stillOpen);
  const auto close = reader.Find(*window, named("push button", "Закрыть"));
  ASSERT_TRUE(close);
  ASSERT_TRUE(reader.Press(*close));
  ASSERT_TRUE(kolvex.waitForFinished(30000));
  EXPECT_EQ(kolvex.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(kolvex.exitCode(), 0) << kolvex.readAllStandardError().toStdString();
}
