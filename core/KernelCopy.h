#pragma once

#include <cstdint>

#include "core/BlockCopy.h"
#include "core/File.h"

namespace kolvex {

// Moves bytes from the source's position to the target's position by the
// system's own copy between two files, where it has one and takes this pair
// (Linux: copy_file_range), so that they never pass through the program.
// Returns how many of the `count` bytes are left for the buffer: all of them
// where the system has no such copy or declines it, which then clears
// `buffer.kernelCopy` for the rest of the command. `kernelMoved` counts what
// the system has copied so far in this BlockCopy. A failure throws FileError.
std::int64_t KernelCopy(File& source, File& target, std::int64_t count, CopyBuffer& buffer,
                        std::int64_t& kernelMoved);

}  // namespace kolvex
