/*
 * Runs the CLI in a forked child and hands back its exit code and output. The child first opens
 * the files that catch its output, then takes on the limits, signals, call filter and environment
 * asked for, and only then execs. All of these carry over the exec, so the program meets them from
 * its first instruction while the test process stays untouched. The parent just waits, then reads
 * the files.
 */
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "cli/RunCli.h"
#include "support/CaseFolding.h"
#include "support/ScarcityPreload.h"
#include "testkit/TempDir.h"

namespace {

#if defined(__x86_64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kAuditArch = AUDIT_ARCH_AARCH64;
#endif

// Installs a seccomp filter that answers each of the system calls `refused`
// names with its error; the others go through.
void Refuse(const std::vector<std::pair<int, int>>& refused) {
  // Call numbers differ between architectures, so the architecture is checked first: a match skips
  // the next return, anything else is let through unfiltered. Then the call number is loaded once
  // for all comparisons below.
  std::vector<sock_filter> filter = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (auto [call, error] : refused) {
    // A match falls through to the return that follows; a mismatch skips it and reaches the next
    // pair. Two refused calls make 4 + 2 * 2 + 1 = 9 instructions.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
    filter.push_back(
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
  // Without no_new_privs the kernel lets only a privileged process install a filter. Status 126
  // keeps this failure apart from the 127 of a failed chdir or exec.
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    ::_exit(126);
  }
}

// The child's surroundings before it becomes the program: one locale on every
// machine, SIGXFSZ as a shell leaves it, and the faults asked for.
void PrepareChild(const Surroundings& surroundings) {
  ::setenv("LC_ALL", "C.UTF-8", 1);
  if (surroundings.language.empty()) {
    ::unsetenv("LANGUAGE");
  } else {
    ::setenv("LANGUAGE", surroundings.language.c_str(), 1);
  }
  ::signal(SIGXFSZ, SIG_DFL);
  // Soft and hard limit are set alike, so an unprivileged program cannot raise its own. The limit
  // also covers the files that catch stdout and stderr.
  if (surroundings.fileSizeLimit > 0) {
    const auto bytes = static_cast<rlim_t>(surroundings.fileSizeLimit);
    rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit caps descriptor numbers, so those already open count: with 10, the highest one is 9.
  if (surroundings.openFilesLimit > 0) {
    const auto files = static_cast<rlim_t>(surroundings.openFilesLimit);
    rlimit limit{files, files};
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  // Gathered into one list so that a single filter covers every refused call.
  std::vector<std::pair<int, int>> refused;
  if (surroundings.refuseKernelCopy != 0) {
    refused.emplace_back(__NR_copy_file_range, surroundings.refuseKernelCopy);
  }
  if (surroundings.failFlushes != 0) {
    for (int call : {__NR_fdatasync, __NR_fsync, __NR_syncfs, __NR_sync_file_range}) {
      refused.emplace_back(call, surroundings.failFlushes);
    }
  }
  if (!refused.empty()) Refuse(refused);
  if (surroundings.volume) {
    ::setenv(kVolumeFaultVariable, VolumeFaultValue(*surroundings.volume).c_str(), 1);
  }
  if (!surroundings.caseFolding.empty()) {
    ::setenv(kCaseFoldingVariable, surroundings.caseFolding.c_str(), 1);
  }
  // Zero is a real request here, refusing the very first thread, so only negative values mean no
  // limit.
  if (surroundings.threadsStarted >= 0) {
    ::setenv(kRefuseThreadsVariable, std::to_string(surroundings.threadsStarted).c_str(), 1);
  }
  if (surroundings.failAllocationsFrom > 0) {
    ::setenv(kFailAllocationsVariable, std::to_string(surroundings.failAllocationsFrom).c_str(), 1);
  }
  if (surroundings.volume || !surroundings.caseFolding.empty() ||
      surroundings.threadsStarted >= 0 || surroundings.failAllocationsFrom > 0) {
    ::setenv("LD_PRELOAD", KOLVEX_TEST_PRELOAD, 1);
    // AddressSanitizer wants its library loaded first; the fake's comes before it.
    const char* asan = ::getenv("ASAN_OPTIONS");
    // Options already set are kept: "a=1" becomes "a=1:verify_asan_link_order=0".
    const std::string options = std::string(asan != nullptr ? asan : "") +
                                (asan != nullptr ? ":" : "") + "verify_asan_link_order=0";
    ::setenv("ASAN_OPTIONS", options.c_str(), 1);
  }
}

}  // namespace

// The output is caught in files.
CliRun RunCli(const std::vector<std::string>& args, const RunOptions& options,
              const Surroundings& surroundings) {
  // Made before the fork so both processes know the path. The child leaves through exec or _exit,
  // so only the parent runs the destructor.
  TempDir io;
  pid_t pid = ::fork();
  if (pid == 0) {
    if (!options.cwd.empty() && ::chdir(options.cwd.c_str()) != 0) ::_exit(127);
    // Files, unlike pipes, cannot fill up and block the program while the parent merely waits.
    int out = ::open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(err, 2);
    // Root regains its capabilities at exec only within the bounding set, so the drop takes hold
    // when the program starts.
    if (options.obeyPermissions) {
      ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE);
      ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH);
    }
    PrepareChild(surroundings);
    if (options.pendingInterrupt) {
      // The signal must be blocked before it is raised, or it would end the child here. Mask and
      // pending signal both outlast the exec.
      sigset_t mask;
      sigemptyset(&mask);
      sigaddset(&mask, SIGINT);
      ::sigprocmask(SIG_BLOCK, &mask, nullptr);
      ::raise(SIGINT);
    }
    std::vector<char*> argv{const_cast<char*>(KOLVEX_CLI)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KOLVEX_CLI, argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A death by signal is reported as a shell does: SIGINT, number 2, gives 130.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(io / "out"),
          ReadFile(io / "err")};
}
