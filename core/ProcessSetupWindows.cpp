#include <windows.h>

#include <clocale>

#include "core/ProcessSetup.h"

namespace kolvex {

void SetUpProcess() {
  // A drive with no medium (a card reader, a stick pulled out) fails the call
  // that reaches it, which is reported naming the file, instead of stopping
  // the program at a system dialog.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The terminal's progress line shows its fractions with the user's decimal
  // sign. Only numbers: every text is UTF-8 and reaches the system as UTF-16,
  // never through the locale's code page.
  std::setlocale(LC_NUMERIC, "");
}

}  // namespace kolvex
