#pragma once

// What kolvex_test_preload makes scarce in the program it is loaded into, as
// the environment names it.

// A number of threads: the program may start that many, and every further one
// is refused (EAGAIN), as at a low limit on memory or on processes.
inline constexpr const char* kRefuseThreadsVariable = "KOLVEX_TEST_REFUSE_THREADS";
// A number of bytes: an AllocationFault of that many for the program's life.
inline constexpr const char* kFailAllocationsVariable = "KOLVEX_TEST_FAIL_ALLOCATIONS_FROM";
