#include "Vesk/RUVO/ModuleApiBase/Helpers/AutoAllocHGlobal.hpp"

#include <cstdlib>
#include <new>
#include <string>

#include <Runtime/Exceptions.hpp>

namespace Vesk::RUVO::ModuleApiBase::Helpers {

AutoAllocHGlobal::AutoAllocHGlobal(const std::int32_t size) {
    if (size < 0) {
        throw Runtime::ArgumentOutOfRangeException(
            "Specified argument was out of the range of valid values. (Parameter 'size')", "size");
    }
    // A block of zero bytes is still a block of its own (malloc(0) may answer null).
    ptr_ = std::malloc(size == 0 ? 1 : static_cast<std::size_t>(size));
    if (ptr_ == nullptr) {
        throw std::bad_alloc();
    }
}

AutoAllocHGlobal::~AutoAllocHGlobal() { Cleanup(); }

void AutoAllocHGlobal::Dispose() noexcept { Cleanup(); }

void AutoAllocHGlobal::Cleanup() noexcept {
    if (ptr_ != nullptr) {
        std::free(ptr_);
        ptr_ = nullptr;
    }
}

}  // namespace Vesk::RUVO::ModuleApiBase::Helpers
