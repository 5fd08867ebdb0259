// The global allocation operators replaced by counting ones over malloc and free. A program
// that links this file counts every operator new of every thread, each on its own counter.
#include "support/CountingAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Being thread_local, the counter needs no atomic and one thread's figure is not disturbed by the
// others. It only grows; deletes leave it alone.
thread_local int64_t allocations = 0;

// The path shared by the new operators. It counts before it tries, so a failed request counts too.
void* Allocate(std::size_t size, std::size_t alignment = 0) {
    allocations += 1;
    // aligned_alloc wants a size that is a multiple of the alignment: 40 bytes at 32 become (40 +
    // 31) / 32 * 32 = 64. For malloc, a request of 0 becomes 1, since operator new may not return
    // null for it.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (!p) {
        throw std::bad_alloc();
    }
    return p;
}
}  // namespace

namespace kolbrisk::test {
int64_t AllocationsOnThisThread() { return allocations; }
}  // namespace kolbrisk::test

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return Allocate(size, static_cast<std::size_t>(a));
}
// The exception has to be caught here, as leaving a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// free takes memory from malloc and aligned_alloc alike, so the forms below can ignore size and
// alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
