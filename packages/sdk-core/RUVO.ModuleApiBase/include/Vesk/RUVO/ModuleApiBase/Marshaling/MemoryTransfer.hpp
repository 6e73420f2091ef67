#pragma once
// C-layout access to native memory. Sections of the one-buffer layout are not aligned
// (a section may start at offset 1), so every access is a memcpy, never a typed pointer.
//
//   SizeOf<T>   the native size: the underlying integer's for an enumeration
//   Write<T>    stores one value; an enumeration not over int32 throws InvalidCastException
//   Read<T>     copies one value; address 0 throws NullReferenceException
//   ReadArray<T> copies `count` values at a stride of SizeOf<T>; count <= 0 reads nothing
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/NativeAddress.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

inline constexpr const char* kNullReferenceText = "Object reference not set to an instance of an object.";

struct MemoryTransfer {
    template <typename T>
    static constexpr std::int32_t SizeOf() noexcept {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<std::int32_t>(sizeof(std::underlying_type_t<T>));
        } else {
            static_assert(std::is_trivially_copyable_v<T>, "only plain C-layout values cross the C interface");
            return static_cast<std::int32_t>(sizeof(T));
        }
    }

    template <typename T>
    static void Write(const T& item, const NativeAddress memoryAddress) {
        if constexpr (std::is_enum_v<T>) {
            if constexpr (!std::is_same_v<std::underlying_type_t<T>, std::int32_t>) {
                throw Runtime::InvalidCastException("Specified cast is not valid.");
            } else {
                const auto value = static_cast<std::int32_t>(item);
                CopyTo(memoryAddress, &value, sizeof value);
            }
        } else {
            static_assert(std::is_trivially_copyable_v<T>);
            CopyTo(memoryAddress, &item, sizeof(T));
        }
    }

    template <typename T>
    static T Read(const NativeAddress memoryAddress) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (memoryAddress == 0) {
            throw Runtime::NullReferenceException(kNullReferenceText);
        }
        T value;
        std::memcpy(&value, ToPointer(memoryAddress), sizeof(T));
        return value;
    }

    template <typename T>
    static std::vector<T> ReadArray(const NativeAddress memoryAddress, const std::int32_t count) {
        const std::int32_t stride = SizeOf<T>();
        if (count < 1) {
            return {};
        }
        if (memoryAddress == 0) {
            throw Runtime::NullReferenceException(kNullReferenceText);
        }
        // The elements lie end to end at the stride of their C layout: one copy for all.
        static_assert(sizeof(T) == static_cast<std::size_t>(SizeOf<T>()));
        std::vector<T> list(static_cast<std::size_t>(count));
        std::memcpy(list.data(), ToPointer(memoryAddress), static_cast<std::size_t>(count) * stride);
        return list;
    }

private:
    static void CopyTo(const NativeAddress address, const void* bytes, const std::size_t size) {
        if (address == 0) {
            throw Runtime::NullReferenceException(kNullReferenceText);
        }
        std::memcpy(ToPointer(address), bytes, size);
    }
};

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
