#include <langinfo.h>

#include <clocale>
#include <csignal>
#include <cstring>

#include "core/ProcessSetup.h"

namespace kolvex {

void SetUpProcess() {
  // By default SIGXFSZ kills the program, leaving partial files and no message;
  // ignored, the write fails with EFBIG and is reported naming the file.
  std::signal(SIGXFSZ, SIG_IGN);
  // strerror speaks the user's language where the system has it. Nothing else
  // leans on the C locale: names are bytes and numbers in files binary; the
  // terminal's progress line shows its fractions with the user's decimal sign.
  std::setlocale(LC_ALL, "");
  // The programs' texts are UTF-8; a reason in another character set would be
  // garbled beside them, so the reasons are asked for in UTF-8 as well.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace kolvex
