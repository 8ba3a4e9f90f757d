/*
 * Replaces operator new and new[] with versions that throw at or above the set size and otherwise
 * call the next definition, found through dlsym.
 */
#include "support/AllocationFault.h"

#include <dlfcn.h>

#include <atomic>
#include <new>

namespace {

// 0: every allocation is made. Other threads allocate meanwhile.
std::atomic<std::size_t> failFrom{0};

void* Allocated(std::size_t n, const char* name) {
  const std::size_t from = failFrom.load(std::memory_order_relaxed);
  if (from != 0 && n >= from) throw std::bad_alloc();
  return reinterpret_cast<void* (*)(std::size_t)>(::dlsym(RTLD_NEXT, name))(n);
}

}  // namespace

AllocationFault::AllocationFault(std::size_t bytes) {
  failFrom = bytes;
}

AllocationFault::~AllocationFault() {
  failFrom = 0;
}

void* operator new(std::size_t n) {
  // dlsym needs the mangled name, here operator new taking an unsigned long.
  return Allocated(n, "_Znwm");
}

void* operator new[](std::size_t n) {
  return Allocated(n, "_Znam");
}
