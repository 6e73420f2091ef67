#pragma once
// Native addresses are pointer-sized integers (0 = no data), as the C interface passes them.
#include <cstdint>

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

using NativeAddress = std::intptr_t;

inline void* ToPointer(const NativeAddress address) noexcept { return reinterpret_cast<void*>(address); }
inline NativeAddress ToAddress(const void* pointer) noexcept { return reinterpret_cast<NativeAddress>(pointer); }
// Address plus a byte offset, computed unsigned so that it cannot overflow as a signed value.
inline NativeAddress Offset(const NativeAddress address, const std::int64_t bytes) noexcept {
    return static_cast<NativeAddress>(static_cast<std::uintptr_t>(address) + static_cast<std::uintptr_t>(bytes));
}

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
