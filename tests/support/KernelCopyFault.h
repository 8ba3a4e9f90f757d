#pragma once

#include <cstdint>

// While it lives, the engine's copy_file_range lets `passBytes` bytes through
// as the kernel copies them and then answers every call with `error`; reads of
// the descriptor named by MakeUnreadable fail with EIO. The engine tests are
// linked so that the engine's copy_file_range and pread come here first (ld
// --wrap); without a fault they go straight to the system.
class KernelCopyFault {
 public:
  explicit KernelCopyFault(int error, std::int64_t passBytes = 0);
  ~KernelCopyFault();
  KernelCopyFault(const KernelCopyFault&) = delete;
  KernelCopyFault& operator=(const KernelCopyFault&) = delete;

  void MakeUnreadable(int fd);
  // Calls that got the error.
  int Refusals() const;
};

// The engine's reads at a position so far, in this whole run.
std::int64_t PreadCalls();
