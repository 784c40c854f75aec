// Counts the heap allocations of a test program, so that a test can show that a routine
// allocates nothing. The header replaces the global operator new and delete: include it
// in one file of a test program only.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace kelvara::testing {

// Allocations made so far (every thread).
inline std::atomic<long> AllocationCount{0};

} // namespace kelvara::testing

void* operator new(std::size_t size) {
    ++kelvara::testing::AllocationCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
