// Part of kolvex_test_preload: threads and large allocations refused, for the
// program's whole life, when the environment asks for it. Its definitions come
// before the system's and AddressSanitizer's, which they hand every call they
// let through.
#include "support/ScarcityPreload.h"

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>

#include "support/AllocationFault.h"

namespace {

// How many more threads may start; negative for any number.
std::atomic<long> threadsLeft = -1;

__attribute__((constructor)) void ArmFromEnvironment() {
  if (const char* threads = std::getenv(kRefuseThreadsVariable)) {
    threadsLeft = std::strtol(threads, nullptr, 10);
  }
  if (const char* bytes = std::getenv(kFailAllocationsVariable)) {
    // Held until the program ends.
    static std::optional<AllocationFault> held;
    held.emplace(std::strtoull(bytes, nullptr, 10));
  }
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
  long left = threadsLeft.load();
  while (left >= 0) {
    if (left == 0) return EAGAIN;
    if (threadsLeft.compare_exchange_weak(left, left - 1)) break;
  }
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
  return create(thread, attributes, start, argument);
}
