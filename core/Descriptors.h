#pragma once

#include <cstdint>

namespace kolvex {

// How many more files and folders the process may hold open at once: its
// limit on descriptors less those open now. Windows sets no such small limit
// and gives a number far above what anyone here holds.
std::int64_t DescriptorsLeft();

}  // namespace kolvex
