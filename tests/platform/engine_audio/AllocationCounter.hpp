#pragma once
// Counts heap allocations made by any thread while counting is switched on.
#include <atomic>
#include <cstddef>

namespace AudioTest {

extern std::atomic<bool> countAllocations;
extern std::atomic<size_t> allocationCount;

// Counts allocations for the scope's lifetime.
class AllocationScope {
public:
    AllocationScope() {
        allocationCount = 0;
        countAllocations = true;
    }
    ~AllocationScope() { countAllocations = false; }
    size_t Count() const { return allocationCount.load(); }
};

}  // namespace AudioTest
