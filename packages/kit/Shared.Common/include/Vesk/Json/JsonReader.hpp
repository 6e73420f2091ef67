#pragma once
// Reads JSON values back into the types the writer writes: fields of described
// objects by their JSON names (absent members keep their value), enumerations by name
// or number, a char from its code. A number that does not fit its member (out of range,
// a fraction for an integer, not a number at all) is a FormatException naming the member;
// the parser's other errors pass unchanged.
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Runtime/ReaderLimits.hpp>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "Vesk/Json/JsonMember.hpp"
#include "Vesk/Json/JsonWriter.hpp"

namespace Vesk::Json {

class JsonReader {
public:
    template <typename T>
    static void Read(const nlohmann::json& json, T& out) {
        if constexpr (Detail::JsonValue<T>) {
            out = json;
        } else if constexpr (std::is_same_v<T, char>) {
            // The writer gives a char as its code, 0..255.
            out = static_cast<char>(ReadNumber<unsigned char>(json));
        } else if constexpr (std::is_same_v<T, bool>) {
            out = json.get<bool>();
        } else if constexpr (std::is_arithmetic_v<T>) {
            out = ReadNumber<T>(json);
        } else if constexpr (std::is_enum_v<T>) {
            if (json.is_string()) {
                out = Runtime::ParseEnum<T>(json.get_ref<const std::string&>());
            } else {
                out = static_cast<T>(ReadNumber<std::underlying_type_t<T>>(json));
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            out = json.get<std::string>();
        } else if constexpr (Detail::IsOptional<T>::value) {
            if (json.is_null()) {
                out.reset();
            } else {
                out.emplace();
                Read(json, *out);
            }
        } else if constexpr (Detail::IsSmartPointer<T>::value) {
            using Element = typename T::element_type;
            if (json.is_null()) {
                out.reset();
            } else {
                auto made = std::make_unique<Element>();
                Read(json, *made);
                out = std::move(made);
            }
        } else if constexpr (Detail::MapLike<T>) {
            ReadMap(json, out);
        } else if constexpr (Detail::SequenceLike<T>) {
            ReadSequence(json, out);
        } else if constexpr (DescribedObject<T>) {
            ReadObject(json, out);
        } else {
            static_assert(DescribedObject<T>, "JsonReader: describe the type with a static JsonMembers()");
        }
    }

private:
    // A number that fits T exactly, or FormatException (a member's name is added by ReadMember).
    template <typename T>
    static T ReadNumber(const nlohmann::json& json) {
        return Runtime::ReadJsonNumber<T>(json, "The value");
    }

    template <typename Map>
    static void ReadMap(const nlohmann::json& json, Map& map) {
        map.clear();
        if constexpr (std::is_same_v<typename Map::key_type, std::string>) {
            for (const auto& [key, item] : json.items()) {
                typename Map::mapped_type value{};
                Read(item, value);
                map.emplace(key, std::move(value));
            }
        } else {
            // The writer gives dictionaries without text keys no entries.
            (void)json;
        }
    }

    template <typename Sequence>
    static void ReadSequence(const nlohmann::json& json, Sequence& items) {
        if constexpr (requires { std::tuple_size<Sequence>::value; }) {
            std::size_t index = 0;
            for (const auto& item : json) {
                if (index >= std::size(items)) {
                    break;
                }
                Read(item, items[index++]);
            }
        } else {
            items.clear();
            for (const auto& item : json) {
                typename Sequence::value_type value{};
                Read(item, value);
                if constexpr (requires { items.push_back(std::move(value)); }) {
                    items.push_back(std::move(value));
                } else {
                    items.insert(std::move(value));
                }
            }
        }
    }

    template <typename T>
    static void ReadObject(const nlohmann::json& json, T& object) {
        if (!json.is_object()) {
            throw Runtime::FormatException("Expected a JSON object.");
        }
        std::apply(
            [&](const auto&... fields) {
                (ReadMember(json, fields.name, object.*(fields.member)), ...);
            },
            T::JsonMembers());
    }

    template <typename V>
    static void ReadMember(const nlohmann::json& json, std::string_view name, V& value) {
        const auto found = json.find(name);
        if (found != json.end()) {
            try {
                Read(*found, value);
            } catch (const Runtime::FormatException& error) {
                // Names the member, outermost first: "Member 'a': Member 'b': ...".
                throw Runtime::FormatException("Member '" + std::string(name) + "': " + error.what());
            }
        }
    }
};

}  // namespace Vesk::Json
