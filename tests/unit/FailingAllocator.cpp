#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int Failing = 0;
} // namespace

FailingAllocations::FailingAllocations() {
    ++Failing;
}

FailingAllocations::~FailingAllocations() {
    --Failing;
}

// The replaceable global allocation functions; the array and nothrow forms forward here.
void *operator new(std::size_t size) {
    if (Failing > 0)
        throw std::bad_alloc();
    if (void *block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void *block) noexcept {
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept {
    std::free(block);
}
