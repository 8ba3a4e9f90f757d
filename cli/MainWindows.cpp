#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/Program.h"
#include "core/WindowsText.h"

namespace {

// The console shows the program's UTF-8 as it is while the program runs, and
// the window's own code page again after it; output that goes to a file or a
// pipe is not touched and keeps its UTF-8 bytes.
class Utf8Console {
 public:
  Utf8Console() : previous_(::GetConsoleOutputCP()) {
    if (previous_ != 0) ::SetConsoleOutputCP(CP_UTF8);
    // The progress line redraws itself with the terminal's escape sequences.
    HANDLE errors = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(errors, &mode)) {
      ::SetConsoleMode(errors, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
  }
  ~Utf8Console() {
    if (previous_ != 0) ::SetConsoleOutputCP(previous_);
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  UINT previous_;  // 0 without a console
};

}  // namespace

// The words arrive as UTF-16, which holds every name; the ANSI code page would not.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(kolvex::Utf8Of(argv[i]));
  Utf8Console console;
  // The bytes go out as the program writes them: a line ends in "\n", and a
  // "\r\n" of a message stays as it is, not "\r\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return kolvex::cli::RunProgram(words);
}
