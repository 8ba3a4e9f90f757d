#pragma once

#include <cstddef>

// While it lives, every allocation by new of at least `bytes` fails with
// std::bad_alloc, as when memory runs short; smaller ones are made. The
// program it is linked into (or preloaded with) takes new from here first,
// which hands what it lets through to the definition it replaces.
class AllocationFault {
 public:
  explicit AllocationFault(std::size_t bytes);
  ~AllocationFault();
  AllocationFault(const AllocationFault&) = delete;
  AllocationFault& operator=(const AllocationFault&) = delete;
};
