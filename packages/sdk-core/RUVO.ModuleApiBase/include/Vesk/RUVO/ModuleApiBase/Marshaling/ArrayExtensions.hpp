#pragma once
// Native blocks of their own for native functions that take an array and a count. The
// caller owns the block and releases it with IntPtrExtensions::FreeArray (values) or
// FreeStringArray (strings) once the call has returned. A null array gives address 0.
#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

struct ArrayExtensions {
    template <typename T>
    static NativeAddress MarshalingAllocMemoryForPrimitiveArray(const std::vector<T>* array) {
        if (array == nullptr) {
            return 0;
        }
        const std::int32_t stride = MemoryTransfer::SizeOf<T>();
        const std::size_t bytes = array->size() * static_cast<std::size_t>(stride);
        // An empty array still gets a block of its own (malloc(0) may answer null: ask for 1).
        void* block = std::malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        const auto address = reinterpret_cast<NativeAddress>(block);
        for (std::size_t i = 0; i < array->size(); ++i) {
            MemoryTransfer::Write<T>((*array)[i], Offset(address, static_cast<std::int64_t>(i) * stride));
        }
        return address;
    }

    // Each string in a block of its own (UTF-8 and a zero byte; none gives 0).
    static NativeAddress MarshalingAllocMemoryForStringArray(const std::vector<std::optional<std::string>>* array);

    // A malloc'd UTF-8 copy with its zero byte; none gives 0. Throws std::bad_alloc.
    static NativeAddress CopyString(const std::optional<std::string>& text);
};

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
