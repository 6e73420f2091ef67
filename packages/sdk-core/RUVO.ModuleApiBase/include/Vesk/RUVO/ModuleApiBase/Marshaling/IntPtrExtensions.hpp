#pragma once
// Reading what native code hands over, and freeing the arrays the managed side built.
// Results are copies: nothing refers back to native memory except the address fields of
// a copied C record.
//
//   AsStruct<T>     no value for 0, else a copy of the T at the address
//   AsString        none for 0; "" for invalid UTF-8; cut at the first zero byte
//   AsArray<T>      `length` values; length 0 reads nothing; negative throws OverflowException
//   AsStringArray / AsStringList   `length` texts through AsString
//   FreeArray<T> / FreeStringArray blocks from ArrayExtensions (malloc/free)
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/MemoryTransfer.hpp"

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

inline constexpr const char* kOverflowText = "Arithmetic operation resulted in an overflow.";

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool IsValidUtf8(std::string_view bytes) noexcept;

struct IntPtrExtensions {
    template <typename T>
    static std::optional<T> AsStruct(const NativeAddress ptr) {
        if (ptr == 0) {
            return std::nullopt;
        }
        return MemoryTransfer::Read<T>(ptr);
    }

    static std::optional<std::string> AsString(NativeAddress ptr);

    static bool HasValue(const NativeAddress ptr) noexcept { return ptr != 0; }

    template <typename T>
    static std::vector<T> AsArray(const NativeAddress ptr, const std::int32_t length) {
        if (length < 0) {
            throw Runtime::OverflowException(kOverflowText);
        }
        return MemoryTransfer::ReadArray<T>(ptr, length);
    }

    static std::vector<std::optional<std::string>> AsStringArray(NativeAddress ptr, std::int32_t length);
    static std::vector<std::optional<std::string>> AsStringList(NativeAddress ptr, std::int32_t length);

    // Frees a block built for a native call; the elements (bytes, addresses) own nothing,
    // so stored addresses are not followed. A negative length still frees the block.
    template <typename T>
    static void FreeArray(const NativeAddress ptr, const std::int32_t /*length*/) noexcept {
        if (ptr == 0) {
            return;
        }
        std::free(ToPointer(ptr));
    }

    // Frees every non-null string of the block, then the block.
    static void FreeStringArray(NativeAddress ptr, std::int32_t length);
};

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
