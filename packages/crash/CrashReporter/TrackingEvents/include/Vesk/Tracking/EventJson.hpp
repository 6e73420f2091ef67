#pragma once
// The writer of tracking-event text: one JSON object without white space,
//   {"ver":2,"id":<id>[,"category":[...]][,"debugGroup":"..."],"params":[...],"fill":[...]}
// Every catalogue writes exactly this text; nothing in the system parses it again.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Vesk::Tracking {

// One parameter value. The kind is the argument's exact type: int32 and int64 are numbers,
// a float is widened to double, a text may be null, and any other integer type is written
// as a text holding its digits.
class EventValue {
public:
    using Storage =
        std::variant<std::monostate, std::int32_t, std::int64_t, float, double, bool, std::string>;

    EventValue() = default;
    EventValue(std::nullptr_t) {}
    EventValue(float v) : value_(v) {}
    EventValue(double v) : value_(v) {}
    EventValue(bool v) : value_(v) {}
    EventValue(std::string v) : value_(std::move(v)) {}
    EventValue(const char* v) {
        if (v != nullptr) {
            value_ = std::string(v);
        }
    }
    EventValue(std::string_view v) : value_(std::string(v)) {}
    EventValue(const std::optional<std::string>& v) {
        if (v) {
            value_ = *v;
        }
    }
    // Signed 32- and 64-bit integers are numbers; every other integer type is written as text.
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) EventValue(T v) {
        if constexpr (std::is_signed_v<T> && sizeof(T) == 4) {
            value_ = static_cast<std::int32_t>(v);
        } else if constexpr (std::is_signed_v<T> && sizeof(T) == 8) {
            value_ = static_cast<std::int64_t>(v);
        } else {
            value_ = std::to_string(v);
        }
    }

    const Storage& Get() const noexcept { return value_; }

private:
    Storage value_;
};

using EventValues = std::vector<EventValue>;

// The shared writer; each catalogue's JsonUtil derives from it.
class EventJsonWriter {
public:
    static void WriteArrayToJson(const EventValues& values, std::string& json);
    static void WriteValue(const EventValue& value, std::string& json);
    static void WriteInt(std::int32_t value, std::string& json);
    static void WriteLong(std::int64_t value, std::string& json);
    static void WriteDouble(double value, std::string& json);
    static void WriteBool(bool value, std::string& json);
    static void WriteString(const std::optional<std::string>& value, std::string& json);
    static void WriteEscapedString(std::string_view utf8, std::string& json);
    static void IntToHex(int value, char (&hex)[4]);

protected:
    // Catalogues with categories (the game and item-delivery events).
    static std::string CreateEventJsonWithCategory(std::int32_t id, const EventValues& parameters,
                                                   const EventValues& autoCompleteTypes,
                                                   const EventValues& categories,
                                                   const std::optional<std::string>& debugGroup);
    // Catalogue without category or debug group (performance metrics).
    static std::string CreateEventJsonWithoutCategory(std::int32_t id, const EventValues& parameters,
                                                      const EventValues& autoCompleteTypes);
};

// Names of the values the tracking module fills in.
inline constexpr const char* FillCoreUserId = "coreUserId";
inline constexpr const char* FillInstallId = "installId";

// Fill lists: N nulls, or the auto-completed names at the front.
EventValues NullFill(std::size_t count);
EventValues AutoFill(std::size_t count, bool withInstallId);

}  // namespace Vesk::Tracking
