#pragma once
// Composite formatting and number text as the system prints them, in the
// invariant culture:
//
//   Runtime::Format("{0} of {1:00}", 3, 7)      -> "3 of 07"
//   Runtime::Format("[{0,5}|{1,-5}]", 1, "ab")  -> "[    1|ab   ]"
//   Runtime::ToString(1e20)                     -> "1E+20"
//
// Items: {index[,alignment][:format]}; "{{" and "}}" are literal braces. A bad item throws
// FormatException. Arguments: integers, floating point, bool ("True"/"False"), char, text
// (std::string, string_view, C strings; a null C string or an empty optional prints as
// ""), enums (member name from EnumTraits, "D" for the number), and any type with a
// Formatter<T> specialisation or a ToString() / ToString(std::string_view format) member.
#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Runtime/EnumTraits.hpp"

namespace Runtime {

// Specialise to format a type that has no ToString member:
//   template <> struct Runtime::Formatter<glm::vec3> {
//       static std::string Format(const glm::vec3& v, std::string_view format);
//   };
template <typename T>
struct Formatter {};

// ---- Number text ----------------------------------------------------------------------

// Shortest text that reads back as the same value: "0.1", "1E+20", "1E-05", "-0", "NaN",
// "Infinity", "-Infinity".
std::string ToString(double value);
std::string ToString(float value);
std::string ToString(bool value);

template <std::integral I>
    requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>)
std::string ToString(const I value) {
    return std::to_string(value);
}

// Standard ("F2", "N0", "D2", "X", "E", "P", "G", "R") and custom ("00", "0.00", "0.#",
// "#,##0", "0.0###") number formats. An invalid standard specifier throws FormatException.
std::string ToString(double value, std::string_view format);
std::string ToString(float value, std::string_view format);
std::string FormatSigned(std::int64_t value, int byteSize, std::string_view format);
std::string FormatUnsigned(std::uint64_t value, int byteSize, std::string_view format);

template <std::integral I>
    requires(!std::is_same_v<I, bool> && !std::is_same_v<I, char>)
std::string ToString(const I value, const std::string_view format) {
    if constexpr (std::is_signed_v<I>) {
        return FormatSigned(static_cast<std::int64_t>(value), static_cast<int>(sizeof(I)), format);
    } else {
        return FormatUnsigned(static_cast<std::uint64_t>(value), static_cast<int>(sizeof(I)), format);
    }
}

// ---- Composite format -----------------------------------------------------------------

// One argument of a composite format, referring to (not copying) the caller's value.
class FormatArg {
public:
    using CustomFormat = std::string (*)(const void* object, std::string_view format);

    static FormatArg Signed(std::int64_t value, int byteSize);
    static FormatArg Unsigned(std::uint64_t value, int byteSize);
    static FormatArg Double(double value);
    static FormatArg Float(float value);
    static FormatArg Bool(bool value);
    static FormatArg Char(char value);
    static FormatArg Text(std::string_view text);
    static FormatArg Custom(const void* object, CustomFormat format);

    // The argument's text under an item's format string.
    std::string ToText(std::string_view format) const;

private:
    enum class Kind : unsigned char { Signed, Unsigned, Double, Float, Bool, Char, Text, Custom };

    Kind kind_ = Kind::Text;
    int byteSize_ = 0;
    union {
        std::int64_t signed_ = 0;
        std::uint64_t unsigned_;
        double double_;
        float float_;
        bool bool_;
        char char_;
    };
    std::string_view text_;
    const void* object_ = nullptr;
    CustomFormat custom_ = nullptr;
};

namespace Detail {

template <typename T>
concept HasFormatter = requires(const T& value, std::string_view format) {
    { Formatter<T>::Format(value, format) } -> std::convertible_to<std::string>;
};
template <typename T>
concept HasToStringWithFormat = requires(const T& value, std::string_view format) {
    { value.ToString(format) } -> std::convertible_to<std::string>;
};
template <typename T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

std::string FormatEnumNumber(std::int64_t value, int byteSize, std::string_view format, bool isSigned);

// The member names whose values make up value, in ascending order of value and joined by
// ", " (the largest matching members taken first); none when no set of names adds up to it.
std::optional<std::string> FlagNames(std::uint64_t value, std::span<const std::uint64_t> values,
                                     std::span<const std::string_view> names);

// "F": the value as a combination of members ("Read, Write"), whether or not the enum is
// meant as flags; the number when the members cannot make it up.
template <typename E>
std::string FlagsText(const E value) {
    using Underlying = std::underlying_type_t<E>;
    // Signed values widen with their sign, as the runtime compares them.
    const auto bits = [](const E v) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<Underlying>(v)));
    };
    const auto entries = EnumTraits<E>::Entries();
    std::vector<std::uint64_t> values;
    std::vector<std::string_view> names;
    values.reserve(entries.size());
    names.reserve(entries.size());
    for (const EnumEntry<E>& entry : entries) {
        values.push_back(bits(entry.value));
        names.push_back(entry.name);
    }
    std::optional<std::string> text = FlagNames(bits(value), values, names);
    return text ? std::move(*text) : EnumNumber(value);
}

template <typename E>
std::string FormatEnum(const void* object, const std::string_view format) {
    const E value = *static_cast<const E*>(object);
    using Underlying = std::underlying_type_t<E>;
    if (format.empty() || format == "G" || format == "g") {
        return EnumName(value);
    }
    if (format == "F" || format == "f") {
        return FlagsText(value);
    }
    return FormatEnumNumber(static_cast<std::int64_t>(static_cast<Underlying>(value)),
                            static_cast<int>(sizeof(Underlying)), format, std::is_signed_v<Underlying>);
}

template <typename T>
std::string FormatCustom(const void* object, const std::string_view format) {
    const T& value = *static_cast<const T*>(object);
    if constexpr (HasFormatter<T>) {
        return std::string(Formatter<T>::Format(value, format));
    } else if constexpr (HasToStringWithFormat<T>) {
        return std::string(value.ToString(format));
    } else {
        return std::string(value.ToString());
    }
}

template <typename T>
std::string FormatOptional(const void* object, std::string_view format);

}  // namespace Detail

template <typename T>
FormatArg MakeFormatArg(const T& value) {
    if constexpr (Detail::HasFormatter<T>) {
        return FormatArg::Custom(&value, &Detail::FormatCustom<T>);
    } else if constexpr (std::is_same_v<T, bool>) {
        return FormatArg::Bool(value);
    } else if constexpr (std::is_same_v<T, char>) {
        return FormatArg::Char(value);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return FormatArg::Signed(value, static_cast<int>(sizeof(T)));
    } else if constexpr (std::is_integral_v<T>) {
        return FormatArg::Unsigned(value, static_cast<int>(sizeof(T)));
    } else if constexpr (std::is_same_v<T, float>) {
        return FormatArg::Float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatArg::Double(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return FormatArg::Custom(&value, &Detail::FormatEnum<T>);
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        return FormatArg::Text(value == nullptr ? std::string_view() : std::string_view(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return FormatArg::Text(std::string_view(value));
    } else if constexpr (Detail::IsOptional<T>::value) {
        return FormatArg::Custom(&value, &Detail::FormatOptional<T>);
    } else if constexpr (Detail::HasToStringWithFormat<T> || Detail::HasToString<T>) {
        return FormatArg::Custom(&value, &Detail::FormatCustom<T>);
    } else {
        static_assert(Detail::HasToString<T>,
                      "Runtime::Format: give the type a ToString() member or a Runtime::Formatter specialisation");
        return FormatArg::Text({});
    }
}

namespace Detail {

template <typename T>
std::string FormatOptional(const void* object, const std::string_view format) {
    const T& optional = *static_cast<const T*>(object);
    if (!optional.has_value()) {
        return {};
    }
    return MakeFormatArg(*optional).ToText(format);
}

}  // namespace Detail

// The composite format over an argument list.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);

template <typename... A>
std::string Format(const std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{MakeFormatArg(args)...};
    return FormatList(format, list);
}

// One value as the composite format's "{0}" would print it.
template <typename T>
std::string ToText(const T& value) {
    return MakeFormatArg(value).ToText({});
}

}  // namespace Runtime
