#pragma once

#include <cstdio>

namespace kolvex::cli {

// The program's version and licence, as `kolvex-cli --version` prints them.
void PrintVersion(std::FILE* out);

}  // namespace kolvex::cli
