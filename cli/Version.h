#pragma once

#include "cli/Output.h"

namespace kolvex::cli {

// The program's version and licence, as `kolvex-cli --version` prints them.
void PrintVersion(Stream stream);

}  // namespace kolvex::cli
