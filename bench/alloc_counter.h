#pragma once
// Counts every operator new (and new[]) of the benchmark program that includes this
// header (include it from exactly one file: it replaces the global operator).
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> newCalls{0};
}

// GCC cannot see that new and delete here pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  bench::newCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The library's nothrow forms would otherwise come from elsewhere (the
// sanitizer's allocator) and reach the free below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  bench::newCalls.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
