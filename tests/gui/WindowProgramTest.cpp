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
