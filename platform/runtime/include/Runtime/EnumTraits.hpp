#pragma once
// Enum member names from explicit tables (no reflection):
//
//   RUNTIME_ENUM_NAMES(Shop::Currency, {Shop::Currency::Coins, "Coins"}, {Shop::Currency::Gems, "Gems"});
//
// EnumName gives the member name, or the decimal number for a value with no name.
#include <charconv>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "Runtime/Exceptions.hpp"

namespace Runtime {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Specialised by RUNTIME_ENUM_NAMES.
template <typename E>
struct EnumTraits {
    static constexpr bool Registered = false;
    static std::span<const EnumEntry<E>> Entries() { return {}; }
};

template <typename E>
concept RegisteredEnum = std::is_enum_v<E> && EnumTraits<E>::Registered;

template <typename E>
    requires std::is_enum_v<E>
std::string EnumNumber(const E value) {
    using Underlying = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<Underlying>) {
        return std::to_string(static_cast<long long>(value));
    } else {
        return std::to_string(static_cast<unsigned long long>(value));
    }
}

// The registered name; the decimal number when the value has none.
template <typename E>
    requires std::is_enum_v<E>
std::string EnumName(const E value) {
    for (const EnumEntry<E>& entry : EnumTraits<E>::Entries()) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return EnumNumber(value);
}

// Parses a member name (exact case) or a decimal number, with surrounding spaces allowed.
template <typename E>
    requires std::is_enum_v<E>
bool TryParseEnum(std::string_view text, E& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return false;
    }
    for (const EnumEntry<E>& entry : EnumTraits<E>::Entries()) {
        if (entry.name == text) {
            out = entry.value;
            return true;
        }
    }
    if (text.front() == '+') {
        text.remove_prefix(1);
    }
    std::underlying_type_t<E> number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    out = static_cast<E>(number);
    return true;
}

// As TryParseEnum; throws ArgumentException for text that names no member.
template <typename E>
    requires std::is_enum_v<E>
E ParseEnum(const std::string_view text) {
    E value{};
    if (!TryParseEnum(text, value)) {
        throw ArgumentException("Requested value '" + std::string(text) + "' was not found.", "value");
    }
    return value;
}

}  // namespace Runtime

// Registers the member names of an enum. Use at global namespace scope.
#define RUNTIME_ENUM_NAMES(Enum, ...)                                                     \
    template <>                                                                           \
    struct Runtime::EnumTraits<Enum> {                                                    \
        static constexpr bool Registered = true;                                          \
        static std::span<const Runtime::EnumEntry<Enum>> Entries() {                      \
            static constexpr Runtime::EnumEntry<Enum> entries[] = {__VA_ARGS__};          \
            return entries;                                                               \
        }                                                                                 \
    }
