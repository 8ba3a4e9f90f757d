#include <limits>

#include "core/Descriptors.h"

namespace kolvex {

std::int64_t DescriptorsLeft() {
  // Handles are bounded only by memory, in the millions.
  return std::numeric_limits<std::int64_t>::max();
}

}  // namespace kolvex
