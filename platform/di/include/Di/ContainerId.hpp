#pragma once
// The identifier a container is registered under in the context root. Any enumeration
// converts to it, so callers can pass their own enumeration of container ids.
#include <compare>
#include <cstdint>
#include <type_traits>

namespace Di {

struct ContainerId {
    std::int32_t value = 0;

    constexpr ContainerId() = default;
    constexpr ContainerId(std::int32_t id) : value(id) {}
    template <typename E>
        requires std::is_enum_v<E>
    constexpr ContainerId(E id) : value(static_cast<std::int32_t>(id)) {}

    friend constexpr auto operator<=>(const ContainerId&, const ContainerId&) = default;
};

}  // namespace Di
