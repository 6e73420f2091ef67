#pragma once
// The one-byte boolean of the C interface: 0 is false, any other byte true; writing
// true always stores 1.
#include <cstdint>

namespace Vesk::RUVO::ModuleApiBase::Marshaling {

struct BlittableBoolean {
    std::uint8_t byteValue = 0;

    constexpr BlittableBoolean() noexcept = default;
    // Implicit, as the C interface's bool fields take managed bools directly.
    constexpr BlittableBoolean(const bool value) noexcept : byteValue(value ? 1 : 0) {}  // NOLINT

    constexpr bool Value() const noexcept { return byteValue != 0; }
    constexpr void SetValue(const bool value) noexcept { byteValue = value ? 1 : 0; }
    constexpr operator bool() const noexcept { return Value(); }  // NOLINT

    // A byte as native code wrote it (2 and 255 read as true).
    static constexpr BlittableBoolean FromByte(const std::uint8_t byte) noexcept {
        BlittableBoolean value;
        value.byteValue = byte;
        return value;
    }
};

static_assert(sizeof(BlittableBoolean) == 1);

}  // namespace Vesk::RUVO::ModuleApiBase::Marshaling
