/*
 * Writes the version and licence notice as one text; KOLVEX_VERSION must be a string literal,
 * since it is joined to its neighbours at compile time.
 */
#include "cli/Version.h"

namespace kolvex::cli {

void PrintVersion(Stream stream) {
  Write(stream, "kolvex-cli (Kolvex) " KOLVEX_VERSION
                "\n"
                "Лицензия GPL-3.0-or-later: GNU GPL версии 3 или любой более поздней\n"
                "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                "Это свободная программа: её можно изменять и распространять.\n"
                "Никаких гарантий в той мере, в какой это допускает закон.\n");
}

}  // namespace kolvex::cli
