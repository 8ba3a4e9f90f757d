#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Whether the process ignores `signal`, as the system reports it.
bool Ignores(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigIgn:", 0) == 0) {
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
    }
  }
  return false;
}

}  // namespace
#else
#include <windows.h>
// After windows.h, which it needs.
#include <commdlg.h>
#include <dlgs.h>

#include <QDir>
#include <QString>
#include <chrono>
#include <string>
#include <thread>

#include "support/PartFiles.h"
#include "support/WindowsDisplay.h"
#include "testkit/TempDir.h"

namespace {

std::wstring Wide(const std::string& utf8) {
  return QString::fromStdString(utf8).toStdWString();
}

// A visible top-level window of process `id` whose class is `windowClass`
// (empty: any) and whose title is `title` (empty: any).
HWND WindowOf(DWORD id, const std::wstring& windowClass, const std::wstring& title) {
  struct Search {
    DWORD id;
    const std::wstring& windowClass;
    const std::wstring& title;
    HWND found = nullptr;
  } search{id, windowClass, title};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t text[256] = {};
        if (owner != s.id || !IsWindowVisible(window)) return TRUE;
        if (!s.windowClass.empty() &&
            (GetClassNameW(window, text, 256) == 0 || s.windowClass != text))
          return TRUE;
        if (!s.title.empty() && (GetWindowTextW(window, text, 256) == 0 || s.title != text))
          return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

template <class Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace
#endif

// A write past the file-size limit must fail and be reported naming the file,
// not end the program without a word: the window program, started as a user
// starts it, ignores SIGXFSZ once it runs.
TEST(WindowProgram, SurvivesTheFileSizeLimitSignal) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit and no signal for it";
#else
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_DFL);  // as a shell starts it, whatever this test process ignores
    ::execl(KOLVEX_WINDOW, KOLVEX_WINDOW, nullptr);
    ::_exit(127);
  }
  ASSERT_GT(pid, 0);
  bool ignored = false;
  bool ended = false;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ignored && !ended && std::chrono::steady_clock::now() < deadline) {
    ignored = Ignores(pid, SIGXFSZ);
    ended = ::waitpid(pid, &status, WNOHANG) == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_TRUE(ignored);
#endif
}

// What Explorer runs for a double-clicked part: the program with the part's
// full path, here after one of Qt's own options, which is no file. The name,
// Cyrillic with spaces, must arrive whole: the window shows, the join's save
// dialog offers the name less the part's digit, and the join writes the file.
TEST(WindowProgram, JoinsAPartHandedOverOnItsCommandLine) {
#ifndef _WIN32
  GTEST_SKIP() << "the arguments are the names' own bytes here; the window tests hand them over";
#else
  if (!SystemShowsWindows()) GTEST_SKIP() << "the system's file dialogs need a display";
  TempDir dir;
  const std::string source = PatternBytes(3000, 5);
  std::filesystem::create_directories(NativePath(dir / "источник"));
  WriteFile(dir / "источник/Мой фильм.avi", source);
  const std::vector<std::string> parts = WriteSplitSet(
      dir / "источник/Мой фильм.avi", dir / "Мой фильм", kolvex::MakeEqualPlan(3000, 3));

  std::wstring command = L"\"" + QDir::toNativeSeparators(KOLVEX_WINDOW).toStdWString() +
                         L"\" -platform windows \"" + Wide(parts[1]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             Wide(dir.Path()).c_str(), &startup, &process));
  HWND save = nullptr;
  const bool asked = WaitFor([&] {
    save = WindowOf(process.dwProcessId, L"#32770", L"");
    return save != nullptr;
  });
  EXPECT_TRUE(asked) << "no save dialog showed";
  if (asked) {
    EXPECT_NE(WindowOf(process.dwProcessId, L"", L"Kolvex"), nullptr) << "no main window";
    const int field = GetDlgItem(save, cmb13) != nullptr ? cmb13 : edt1;
    wchar_t offered[512] = {};
    GetDlgItemTextW(save, field, offered, 512);
    EXPECT_EQ(QString::fromWCharArray(offered), QStringLiteral("Мой фильм"));
    SetDlgItemTextW(save, field, Wide(dir / "Мой фильм").c_str());
    PostMessageW(save, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(WaitFor([&] {
      return Exists(dir / "Мой фильм.avi") && ReadFile(dir / "Мой фильм.avi") == source;
    })) << "the joined file did not come";
  }
  HWND window = WindowOf(process.dwProcessId, L"", L"Kolvex");
  if (window != nullptr) PostMessageW(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the program did not end";
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 10000);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
#endif
}
