/*
 * Gives parameters one interface to values of different types, chosen at compile time by
 * specialization. Bool, integers, float, enumerations, vectors and shared pointers offer the same
 * five static functions, so generic code can compare, hash, print, test for null and read a value
 * without knowing its type. Read takes the JSON value and the place it came from, and a value of
 * the wrong kind throws with that place in the message. The Detail helpers do the work that
 * vectors of any length share.
 */
#pragma once
// What a parameter needs of its value type: equality, a hash, a display text, whether it
// is a null reference, and how a profile asset stores it. Integers and enums hash to
// their value and floats to their bits, so equal values always hash alike.
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>

namespace Vesk::Performance {

namespace Detail {

[[noreturn]] inline void ThrowBadValue(const std::string_view where, const std::string_view expected) {
    throw Runtime::FormatException(std::string(where) + ": expected " + std::string(expected));
}

// The default format writes the shortest digits that read back as the same float, so 0.1f prints
// as 0.1 without extra digits.
inline std::string FloatText(const float value) { return fmt::format("{}", value); }

// The array must have exactly N entries; a shorter one is not padded and a longer one is not cut.
// An element is named by its index, so a bad second number of "color" is reported as "color[1]".
template <typename Vector, int N, typename Scalar>
Vector ReadVector(const nlohmann::json& json, const std::string_view where) {
    if (!json.is_array() || json.size() != static_cast<std::size_t>(N)) {
        ThrowBadValue(where, "an array of " + std::to_string(N) + " numbers");
    }
    Vector vector{};
    for (int i = 0; i < N; ++i) {
        vector[i] = Runtime::ReadJsonNumber<Scalar>(json[static_cast<std::size_t>(i)],
                                                    std::string(where) + "[" + std::to_string(i) + "]");
    }
    return vector;
}

// Joins the components in order, so an integer vector of 1 and 2 gives "(1, 2)".
template <typename Vector, int N>
std::string VectorText(const Vector& vector) {
    std::string text = "(";
    for (int i = 0; i < N; ++i) {
        text += (i > 0 ? ", " : "") + fmt::format("{}", vector[i]);
    }
    return text + ")";
}

// Multiplying by 31 before adding makes the order count: the integers (1, 2) give 17 * 31 + 1 =
// 528, then 528 * 31 + 2 = 16370, while (2, 1) gives 16400. The sum is unsigned so that overflow
// wraps, which signed arithmetic would not guarantee.
template <typename Vector, int N>
std::int32_t VectorHash(const Vector& vector) {
    std::uint32_t hash = 17u;
    for (int i = 0; i < N; ++i) {
        std::uint32_t part = 0;
        if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(vector[i])>>) {
            // A double component is narrowed to float first, so doubles that differ just beyond
            // float precision add the same part.
            part = std::bit_cast<std::uint32_t>(static_cast<float>(vector[i]));
        } else {
            part = static_cast<std::uint32_t>(vector[i]);
        }
        hash = hash * 31u + part;
    }
    return static_cast<std::int32_t>(hash);
}

}  // namespace Detail

// Declared without a body, so a type with no specialization fails to compile instead of getting
// some default behaviour. The second parameter exists for the enable_if conditions below.
template <typename T, typename = void>
struct ParameterValue;

// Bool is an integral type in C++, so it is handled here and excluded from the integer version.
// Read takes JSON true or false; the numbers 0 and 1 are refused.
template <>
struct ParameterValue<bool> {
    static bool Equal(const bool a, const bool b) { return a == b; }
    static std::int32_t Hash(const bool value) { return value ? 1 : 0; }
    static std::string Text(const bool value) { return value ? "True" : "False"; }
    static bool IsNullReference(bool) { return false; }
    static bool Read(const nlohmann::json& json, const std::string_view where) {
        if (!json.is_boolean()) {
            Detail::ThrowBadValue(where, "true or false");
        }
        return json.get<bool>();
    }
};

template <typename T>
struct ParameterValue<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Equal(const T a, const T b) { return a == b; }
    // Wider integers keep their low 32 bits, so 1 and 4294967297 share a hash; Equal still tells
    // them apart.
    static std::int32_t Hash(const T value) { return static_cast<std::int32_t>(value); }
    static std::string Text(const T value) { return std::to_string(value); }
    static bool IsNullReference(T) { return false; }
    static T Read(const nlohmann::json& json, const std::string_view where) {
        return Runtime::ReadJsonNumber<T>(json, where);
    }
};

template <>
struct ParameterValue<float> {
    // NaN counts as equal to NaN, which == alone denies; otherwise a value of NaN would look
    // different from itself at every comparison.
    static bool Equal(const float a, const float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    static std::int32_t Hash(const float value) {
        // 0 and -0 are equal, so they hash alike.
        return value == 0.0f ? 0 : static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value));
    }
    static std::string Text(const float value) { return Detail::FloatText(value); }
    static bool IsNullReference(float) { return false; }
    static float Read(const nlohmann::json& json, const std::string_view where) {
        return Runtime::ReadJsonNumber<float>(json, where);
    }
};

// Enumerations: stored as their number (or a member name); a registered enumeration
// accepts only its members.
template <typename E>
struct ParameterValue<E, std::enable_if_t<std::is_enum_v<E>>> {
    using Underlying = std::underlying_type_t<E>;
    static bool Equal(const E a, const E b) { return a == b; }
    static std::int32_t Hash(const E value) { return static_cast<std::int32_t>(value); }
    static std::string Text(const E value) { return Runtime::EnumName(value); }
    static bool IsNullReference(E) { return false; }
    // A text is looked up as a member name, and anything else is read as a number of the
    // underlying type. Both ways then pass the same membership test.
    static E Read(const nlohmann::json& json, const std::string_view where) {
        E value{};
        if (json.is_string()) {
            if (!Runtime::TryParseEnum(json.get<std::string>(), value)) {
                Detail::ThrowBadValue(where, "a member name");
            }
        } else {
            value = static_cast<E>(Runtime::ReadJsonNumber<Underlying>(json, where));
        }
        // A cast can produce a number no member has, so the entries are searched for it: with
        // members 0 to 6, a stored 7 is refused. An enumeration that is not registered has no list
        // to check and keeps the number.
        if constexpr (Runtime::EnumTraits<E>::Registered) {
            bool named = false;
            for (const auto& entry : Runtime::EnumTraits<E>::Entries()) {
                named = named || entry.value == value;
            }
            if (!named) {
                Detail::ThrowBadValue(where, "one of the members of the enumeration");
            }
        }
        return value;
    }
};

// Covers glm vectors of any length and component type with the default precision qualifier; N and
// S are deduced from the type and passed on to the helpers.
template <glm::length_t N, typename S>
struct ParameterValue<glm::vec<N, S, glm::defaultp>> {
    using Vector = glm::vec<N, S, glm::defaultp>;
    static bool Equal(const Vector& a, const Vector& b) { return a == b; }
    static std::int32_t Hash(const Vector& value) { return Detail::VectorHash<Vector, N>(value); }
    static std::string Text(const Vector& value) { return Detail::VectorText<Vector, N>(value); }
    static bool IsNullReference(const Vector&) { return false; }
    static Vector Read(const nlohmann::json& json, const std::string_view where) {
        return Detail::ReadVector<Vector, N, S>(json, where);
    }
};

// References to engine objects (textures, materials, curves): compared and hashed by
// identity. Profile assets cannot name engine objects, so they store only null.
template <typename O>
struct ParameterValue<std::shared_ptr<O>> {
    // Compares the pointers, so two separate objects with the same content are different values,
    // and two nulls are equal.
    static bool Equal(const std::shared_ptr<O>& a, const std::shared_ptr<O>& b) { return a == b; }
    // Comes from the address, cut to 32 bits, so it has meaning just within the running process
    // and must not be stored.
    static std::int32_t Hash(const std::shared_ptr<O>& value) {
        return static_cast<std::int32_t>(std::hash<const void*>{}(value.get()));
    }
    static std::string Text(const std::shared_ptr<O>& value) { return value ? "(object)" : "null"; }
    // The one specialization that can answer true; the value types above always say false.
    static bool IsNullReference(const std::shared_ptr<O>& value) { return value == nullptr; }
    static std::shared_ptr<O> Read(const nlohmann::json& json, const std::string_view where) {
        if (!json.is_null()) {
            Detail::ThrowBadValue(where, "null (engine objects are not named in profile assets)");
        }
        return nullptr;
    }
};

}  // namespace Vesk::Performance
