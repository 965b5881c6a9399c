#pragma once
// Running out of memory on demand: while a FailingAllocations object lives, every operator new
// on its thread throws std::bad_alloc. Other threads allocate as usual.

class FailingAllocations {
public:
    FailingAllocations();
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;
};
