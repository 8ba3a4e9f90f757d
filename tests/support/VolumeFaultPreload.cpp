// Makes kolvex_test_preload: loaded into another program ahead of the system's
// library, it arms the fake that the environment names, for the program's
// whole life. The program itself never reads the variable.
#include <cstdlib>
#include <optional>

#include "support/VolumeFault.h"

namespace {

// The fake holds until the program ends.
std::optional<VolumeFault>& Held() {
  static std::optional<VolumeFault> held;
  return held;
}

__attribute__((constructor)) void ArmFromEnvironment() {
  const char* value = std::getenv(kVolumeFaultVariable);
  if (value == nullptr) return;
  if (std::optional<FakeVolume> fake = ParseVolumeFaultValue(value)) Held().emplace(*fake);
}

}  // namespace
