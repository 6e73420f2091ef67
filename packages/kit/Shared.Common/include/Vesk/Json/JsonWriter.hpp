#pragma once
// The compact JSON writer. No white space outside text values.
//   none -> null; bool -> true/false; text -> quoted and escaped (ill-formed UTF-8 as
//   U+FFFD, so what is written always reads back); a char -> its code;
//   integers -> decimal; floating point -> invariant text ("0.5", "1E+20");
//   enumerations -> their name, quoted; lists and arrays -> [a,b];
//   dictionaries with text keys -> {"key":value} (keys escaped like every text);
//   dictionaries with other keys -> {}; described objects (JsonMember.hpp) -> their
//   listed members, leaving out members that are none; nlohmann values as they are.
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Format.hpp>

#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "Vesk/Json/JsonMember.hpp"

namespace Vesk::Json {

namespace Detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSmartPointer : std::false_type {};
template <typename T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <typename T, typename D>
struct IsSmartPointer<std::unique_ptr<T, D>> : std::true_type {};

template <typename T>
concept JsonValue = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;

template <typename T>
concept TextLike = std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::nullptr_t>;

template <typename T>
concept MapLike = requires {
    typename T::key_type;
    typename T::mapped_type;
};

template <typename T>
concept SequenceLike = !TextLike<T> && !MapLike<T> && !JsonValue<T> && requires(const T& t) {
    std::begin(t);
    std::end(t);
};

// Whether a value counts as none (left out as a member, null as a value).
template <typename T>
bool IsNone(const T& value) {
    if constexpr (IsOptional<T>::value) {
        return !value.has_value();
    } else if constexpr (std::is_pointer_v<T> || IsSmartPointer<T>::value) {
        return value == nullptr;
    } else if constexpr (std::is_null_pointer_v<T>) {
        return true;
    } else {
        return false;
    }
}

}  // namespace Detail

class JsonWriter {
public:
    // Text in double quotes with the writer's escapes.
    static void WriteString(std::string& out, std::string_view text);

    static void WriteJson(std::string& out, const nlohmann::json& value);
    static void WriteJson(std::string& out, const nlohmann::ordered_json& value);

    template <typename T>
    static void Write(std::string& out, const T& value) {
        if constexpr (Detail::JsonValue<T>) {
            WriteJson(out, value);
        } else if constexpr (std::is_null_pointer_v<T>) {
            out += "null";
        } else if constexpr (std::is_same_v<T, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_same_v<T, char>) {
            out += std::to_string(static_cast<int>(static_cast<unsigned char>(value)));
        } else if constexpr (std::is_integral_v<T>) {
            out += std::to_string(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            out += Runtime::ToString(value);
        } else if constexpr (std::is_enum_v<T>) {
            WriteString(out, Runtime::EnumName(value));
        } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
            if (value == nullptr) {
                out += "null";
            } else {
                WriteString(out, value);
            }
        } else if constexpr (Detail::TextLike<T>) {
            WriteString(out, std::string_view(value));
        } else if constexpr (Detail::IsOptional<T>::value || std::is_pointer_v<T> || Detail::IsSmartPointer<T>::value) {
            if (Detail::IsNone(value)) {
                out += "null";
            } else {
                Write(out, *value);
            }
        } else if constexpr (Detail::MapLike<T>) {
            WriteMap(out, value);
        } else if constexpr (Detail::SequenceLike<T>) {
            WriteSequence(out, value);
        } else if constexpr (DescribedObject<T>) {
            WriteObject(out, value);
        } else {
            static_assert(DescribedObject<T>, "JsonWriter: describe the type with a static JsonMembers()");
        }
    }

private:
    template <typename Map>
    static void WriteMap(std::string& out, const Map& map) {
        if constexpr (!Detail::TextLike<typename Map::key_type>) {
            // Only dictionaries with text keys have a JSON object form.
            (void)map;
            out += "{}";
        } else {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : map) {
                if (!first) {
                    out += ',';
                }
                first = false;
                WriteString(out, std::string_view(key));
                out += ':';
                Write(out, item);
            }
            out += '}';
        }
    }

    template <typename Sequence>
    static void WriteSequence(std::string& out, const Sequence& items) {
        out += '[';
        bool first = true;
        for (const auto& item : items) {
            if (!first) {
                out += ',';
            }
            first = false;
            Write(out, item);
        }
        out += ']';
    }

    template <typename T>
    static void WriteObject(std::string& out, const T& object) {
        out += '{';
        bool first = true;
        std::apply(
            [&](const auto&... fields) {
                (WriteMember(out, first, fields.name, object.*(fields.member)), ...);
            },
            T::JsonMembers());
        out += '}';
    }

    template <typename V>
    static void WriteMember(std::string& out, bool& first, std::string_view name, const V& value) {
        if (Detail::IsNone(value)) {
            return;
        }
        if (!first) {
            out += ',';
        }
        first = false;
        WriteString(out, name);
        out += ':';
        Write(out, value);
    }
};

}  // namespace Vesk::Json
