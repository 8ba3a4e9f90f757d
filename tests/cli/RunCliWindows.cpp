#include <gtest/gtest.h>
#include <windows.h>

#include "cli/RunCli.h"
#include "core/WindowsText.h"
#include "testkit/TempDir.h"

namespace {

// One word of a command line as the program's start-up code splits it again:
// in quotes, with the backslashes in front of a quote doubled.
std::wstring Quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
  std::wstring quoted = L"\"";
  for (auto it = word.begin();; ++it) {
    std::size_t backslashes = 0;
    while (it != word.end() && *it == L'\\') {
      ++it;
      ++backslashes;
    }
    if (it == word.end()) {
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    quoted.append(*it == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    quoted.push_back(*it);
  }
  quoted.push_back(L'"');
  return quoted;
}

// A file the program writes its output into, handed down to it.
HANDLE OutputFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return ::CreateFileW(kolvex::Utf16Of(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

CliRun RunCli(const std::vector<std::string>& args, const RunOptions& options,
              const Surroundings& surroundings) {
  if (options.pendingInterrupt || options.obeyPermissions || surroundings.refuseKernelCopy != 0 ||
      surroundings.fileSizeLimit != 0 || !surroundings.language.empty() || surroundings.volume ||
      surroundings.failFlushes != 0 || !surroundings.caseFolding.empty()) {
    ADD_FAILURE() << "Windows cannot start the program in these surroundings";
    return {};
  }
  TempDir io;
  std::wstring line = Quoted(kolvex::Utf16Of(KOLVEX_CLI));
  for (const std::string& arg : args) line += L" " + Quoted(kolvex::Utf16Of(arg));
  HANDLE out = OutputFile(io / "out");
  HANDLE err = OutputFile(io / "err");
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  const std::wstring cwd = kolvex::Utf16Of(options.cwd);
  // Wine now and then fails a start with an internal error while its server
  // is busy with other programs; a start that failed ran nothing, so it is
  // tried again, a few times at most. Any other failure is the test's.
  bool started = false;
  DWORD error = 0;
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                               cwd.empty() ? nullptr : cwd.c_str(), &startup, &process) != 0;
    error = started ? 0 : ::GetLastError();
    if (error != ERROR_INTERNAL_ERROR) break;
  }
  ::CloseHandle(out);
  ::CloseHandle(err);
  if (!started) {
    ADD_FAILURE() << "kolvex-cli did not start: " << error;
    return {};
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return {static_cast<int>(code), ReadFile(io / "out"), ReadFile(io / "err")};
}
