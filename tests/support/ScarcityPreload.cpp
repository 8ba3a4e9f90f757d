// Part of kolvex_test_preload: threads and large allocations refused, for the
// program's whole life, when the environment asks for it. Its definitions come
// before the system's and AddressSanitizer's, which they hand every call they
// let through.
#include "support/ScarcityPreload.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

bool threadsRefused = false;
std::size_t failFrom = 0;  // 0: every allocation is made

__attribute__((constructor)) void ArmFromEnvironment() {
  threadsRefused = std::getenv(kRefuseThreadsVariable) != nullptr;
  if (const char* bytes = std::getenv(kFailAllocationsVariable)) {
    failFrom = std::strtoull(bytes, nullptr, 10);
  }
}

// The definition the program would have called without this library.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

void* Allocated(std::size_t n, const char* name) {
  if (failFrom != 0 && n >= failFrom) throw std::bad_alloc();
  return Next<void* (*)(std::size_t)>(name)(n);
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) {
  if (threadsRefused) return EAGAIN;
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create create = Next<Create>("pthread_create");
  return create(thread, attributes, start, argument);
}

void* operator new(std::size_t n) {
  return Allocated(n, "_Znwm");
}

void* operator new[](std::size_t n) {
  return Allocated(n, "_Znam");
}
