// Replaces the global allocation functions of this test binary so tests can prove a code
// path allocates nothing.
#include "AllocationCounter.hpp"

#include <cstdlib>
#include <new>

namespace AudioTest {
std::atomic<bool> countAllocations{false};
std::atomic<size_t> allocationCount{0};
}  // namespace AudioTest

namespace {

// Counts before allocating, so a failed request is counted too. Nothing in here may itself
// allocate through operator new, or it would recurse. Relaxed order is enough for a plain tally.
void* Allocate(const std::size_t size) {
    if (AudioTest::countAllocations.load(std::memory_order_relaxed)) {
        AudioTest::allocationCount.fetch_add(1, std::memory_order_relaxed);
    }
    // malloc(0) may return null, which would pass for a failure, while operator new must return a
    // non-null pointer even for size zero.
    if (void* const p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* AllocateAligned(const std::size_t size, const std::align_val_t alignment) {
    if (AudioTest::countAllocations.load(std::memory_order_relaxed)) {
        AudioTest::allocationCount.fetch_add(1, std::memory_order_relaxed);
    }
    const std::size_t align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc traditionally
    // requires: 20 bytes at alignment 16 become 32. A zero size becomes one alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* const p = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return p;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(const std::size_t size) { return Allocate(size); }
void* operator new[](const std::size_t size) { return Allocate(size); }
// The nothrow forms report failure as null, so the bad_alloc from Allocate must not leave this
// noexcept function.
void* operator new(const std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](const std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(const std::size_t size, const std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](const std::size_t size, const std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
// Blocks from malloc and aligned_alloc both go back through free, so the delete forms can ignore
// size and alignment. They must stay paired with the replacements above, as another deallocator
// might not accept these blocks.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
