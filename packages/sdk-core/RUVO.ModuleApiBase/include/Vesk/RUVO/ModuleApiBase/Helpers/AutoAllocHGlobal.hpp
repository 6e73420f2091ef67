#pragma once
// A native (C heap) block owned by one object and released exactly once: by Dispose, or
// by the destructor when the owner never disposed it.
#include <cstdint>

namespace Vesk::RUVO::ModuleApiBase::Helpers {

class AutoAllocHGlobal {
public:
    // Allocates `size` bytes, contents not cleared; a size below 0 throws
    // ArgumentOutOfRangeException and a failed allocation std::bad_alloc, so Ptr is
    // never null while the block is owned.
    explicit AutoAllocHGlobal(std::int32_t size);
    ~AutoAllocHGlobal();
    AutoAllocHGlobal(const AutoAllocHGlobal&) = delete;
    AutoAllocHGlobal& operator=(const AutoAllocHGlobal&) = delete;

    void* Ptr() const noexcept { return ptr_; }
    // Releases the block; later calls release nothing.
    void Dispose() noexcept;
    operator void*() const noexcept { return ptr_; }  // NOLINT

private:
    void Cleanup() noexcept;

    void* ptr_ = nullptr;
};

}  // namespace Vesk::RUVO::ModuleApiBase::Helpers
