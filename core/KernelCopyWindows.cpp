#include "core/KernelCopy.h"

namespace kolvex {

// Windows copies between two open files only through a buffer; the block copy's
// own buffer does it, with a look at the gauge between its pieces.
std::int64_t KernelCopy(File&, File&, std::int64_t count, CopyBuffer& buffer, std::int64_t&) {
  buffer.kernelCopy = false;
  return count;
}

}  // namespace kolvex
