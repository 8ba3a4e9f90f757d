#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "cli/Program.h"
#include "core/WindowsText.h"

namespace {

// The progress line redraws itself with the terminal's escape sequences.
void LetTheConsoleReadEscapes() {
  HANDLE errors = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (::GetConsoleMode(errors, &mode)) {
    ::SetConsoleMode(errors, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
}

}  // namespace

// The words arrive as UTF-16, which holds every name; the ANSI code page would not.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(kolvex::Utf8Of(argv[i]));
  LetTheConsoleReadEscapes();
  // Into a file or a pipe the bytes go out as the program writes them: a line
  // ends in "\n", and a "\r\n" of a message stays as it is, not "\r\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  return kolvex::cli::RunProgram(words);
}
