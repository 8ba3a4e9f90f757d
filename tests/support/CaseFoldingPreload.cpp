// In kolvex_test_preload: folds case below the folder the environment names,
// for the program's whole life.
#include <cstdlib>
#include <optional>

#include "support/CaseFolding.h"

namespace {

__attribute__((constructor)) void FoldFromEnvironment() {
  const char* folder = std::getenv(kCaseFoldingVariable);
  if (folder == nullptr) return;
  static std::optional<CaseFolding> held;
  held.emplace(folder);
}

}  // namespace
