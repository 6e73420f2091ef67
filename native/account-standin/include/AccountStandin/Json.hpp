#pragma once
// A small JSON value for the stand-ins' stores and assets: objects, arrays, texts, numbers,
// booleans and null. Reading goes through nlohmann's parser (the grammar every other reader
// of the tree reads: leading zeros refused, UTF-8 checked, the text parsed by its length so
// a NUL byte outside a string is an error), building the value as it goes. The caps are
// explicit: at most MaxBytes of text and MaxDepth nested objects and arrays. A leading UTF-8
// byte-order mark is skipped; none is ever written. The first fault is reported as an
// exception naming the byte position (never the text read there).
//
// Numbers keep what they were: an integer that fits int64 is an integer; one above it
// (up to 2^64 - 1) is kept as an unsigned number, and any other number (0.99, 100.0, 1e3,
// 1e300) as a real number together with its text, so a value read is written back byte for
// byte. Int() takes an integer, or a real number that is an exact integer in int64 range;
// anything else answers the fallback. Writing gives compact text, object members in key
// order, texts through StandinCore::JsonString.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "StandinCore/Files.hpp"

namespace AccountStandin {

class Json {
public:
    using Object = std::map<std::string, Json>;
    using Array = std::vector<Json>;

    static constexpr std::size_t MaxBytes = 4u << 20;
    static constexpr std::size_t MaxDepth = 64;

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : value_(value) {}
    Json(std::int64_t value) : value_(value) {}
    Json(int value) : value_(static_cast<std::int64_t>(value)) {}
    Json(std::string value) : value_(std::move(value)) {}
    Json(const char* value) : value_(std::string(value)) {}
    Json(Object value) : value_(std::make_shared<Object>(std::move(value))) {}
    Json(Array value) : value_(std::make_shared<Array>(std::move(value))) {}

    bool IsObject() const { return std::holds_alternative<std::shared_ptr<Object>>(value_); }
    bool IsArray() const { return std::holds_alternative<std::shared_ptr<Array>>(value_); }
    bool IsString() const { return std::holds_alternative<std::string>(value_); }
    bool IsInt() const { return AsIntIfAny(value_).has_value(); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }

    // Typed reads with a fallback when the member is missing or of another kind.
    std::int64_t Int(const std::string& key, std::int64_t fallback = 0) const {
        const Json* member = Find(key);
        return member != nullptr ? AsIntIfAny(member->value_).value_or(fallback) : fallback;
    }
    std::string Text(const std::string& key, const std::string& fallback = "") const {
        const Json* member = Find(key);
        return member != nullptr && member->IsString() ? std::get<std::string>(member->value_) : fallback;
    }
    bool Bool(const std::string& key, bool fallback = false) const {
        const Json* member = Find(key);
        return member != nullptr && member->IsBool() ? std::get<bool>(member->value_) : fallback;
    }
    const Json* Find(const std::string& key) const {
        if (!IsObject()) {
            return nullptr;
        }
        const auto& object = *std::get<std::shared_ptr<Object>>(value_);
        const auto found = object.find(key);
        return found == object.end() ? nullptr : &found->second;
    }
    const Array& Items() const {
        static const Array empty;
        return IsArray() ? *std::get<std::shared_ptr<Array>>(value_) : empty;
    }
    const Object& Members() const {
        static const Object empty;
        return IsObject() ? *std::get<std::shared_ptr<Object>>(value_) : empty;
    }
    const std::string& AsText() const { return std::get<std::string>(value_); }
    std::int64_t AsInt() const { return AsIntIfAny(value_).value(); }

    std::string Dump() const {
        std::string out;
        DumpTo(out);
        return out;
    }

    static Json Parse(std::string_view text);

private:
    struct Unsigned {
        std::uint64_t value;
    };
    struct Real {
        double value;
        std::string text;  // as read, written back unchanged
    };
    using Value = std::variant<std::monostate, bool, std::int64_t, Unsigned, Real, std::string, std::shared_ptr<Object>,
                               std::shared_ptr<Array>>;

    static std::optional<std::int64_t> AsIntIfAny(const Value& value) {
        if (const auto* integer = std::get_if<std::int64_t>(&value)) {
            return *integer;
        }
        if (const auto* real = std::get_if<Real>(&value)) {
            // 2^63 is the first double past int64; every double below it in range converts exactly.
            if (std::nearbyint(real->value) == real->value && real->value >= -9223372036854775808.0 &&
                real->value < 9223372036854775808.0) {
                return static_cast<std::int64_t>(real->value);
            }
        }
        return std::nullopt;
    }

    struct Builder;

    static void DumpText(std::string& out, const std::string& text) { out += StandinCore::JsonString(text); }
    void DumpTo(std::string& out) const {
        if (IsObject()) {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : Members()) {
                out += first ? "" : ",";
                first = false;
                DumpText(out, key);
                out += ':';
                member.DumpTo(out);
            }
            out += '}';
        } else if (IsArray()) {
            out += '[';
            bool first = true;
            for (const Json& item : Items()) {
                out += first ? "" : ",";
                first = false;
                item.DumpTo(out);
            }
            out += ']';
        } else if (IsString()) {
            DumpText(out, std::get<std::string>(value_));
        } else if (const auto* integer = std::get_if<std::int64_t>(&value_)) {
            out += std::to_string(*integer);
        } else if (const auto* big = std::get_if<Unsigned>(&value_)) {
            out += std::to_string(big->value);
        } else if (const auto* real = std::get_if<Real>(&value_)) {
            out += real->text;
        } else if (IsBool()) {
            out += std::get<bool>(value_) ? "true" : "false";
        } else {
            out += "null";
        }
    }

    Value value_;
};

// Builds the value from nlohmann's parse events; refuses nesting past MaxDepth.
struct Json::Builder {
    Json root;
    std::vector<Json*> open;  // the containers being filled, innermost last
    std::vector<std::string> keys;
    std::string error;

    bool Put(Json value) {
        if (open.empty()) {
            root = std::move(value);
            return true;
        }
        Json& top = *open.back();
        if (top.IsObject()) {
            (*std::get<std::shared_ptr<Object>>(top.value_))[std::move(keys.back())] = std::move(value);
            keys.pop_back();
        } else {
            std::get<std::shared_ptr<Array>>(top.value_)->push_back(std::move(value));
        }
        return true;
    }
    bool Open(Json container) {
        if (open.size() >= MaxDepth) {
            error = "nesting deeper than " + std::to_string(MaxDepth) + " levels";
            return false;
        }
        Json* slot = nullptr;
        if (open.empty()) {
            root = std::move(container);
            slot = &root;
        } else if (Json& top = *open.back(); top.IsObject()) {
            auto& members = *std::get<std::shared_ptr<Object>>(top.value_);
            Json& member = members[std::move(keys.back())];
            keys.pop_back();
            member = std::move(container);
            slot = &member;
        } else {
            auto& items = *std::get<std::shared_ptr<Array>>(top.value_);
            slot = &items.emplace_back(std::move(container));
        }
        open.push_back(slot);
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }

    bool null() { return Put(Json()); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(nlohmann::json::number_integer_t value) { return Put(Json(std::int64_t{value})); }
    bool number_unsigned(nlohmann::json::number_unsigned_t value) {
        Json number;
        if (value <= static_cast<std::uint64_t>(INT64_MAX)) {
            number.value_ = static_cast<std::int64_t>(value);
        } else {
            number.value_ = Unsigned{value};
        }
        return Put(std::move(number));
    }
    bool number_float(nlohmann::json::number_float_t value, const std::string& text) {
        Json number;
        number.value_ = Real{value, text};
        return Put(std::move(number));
    }
    bool string(std::string& value) { return Put(Json(std::move(value))); }
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json(Object{})); }
    bool key(std::string& value) {
        keys.push_back(std::move(value));
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json(Array{})); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& fault) {
        // nlohmann's text names the token read; only its kind of fault is kept.
        std::string what = fault.what();
        if (const auto colon = what.find(": "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        if (const auto last = what.find("; last read"); last != std::string::npos) {
            what = what.substr(0, last);
        }
        error = "not valid JSON at byte " + std::to_string(position) + ": " + what;
        return false;
    }
};


inline Json Json::Parse(std::string_view text) {
    if (text.size() > MaxBytes) {
        throw std::runtime_error("text of " + std::to_string(text.size()) + " bytes, more than the " +
                                 std::to_string(MaxBytes) + " allowed");
    }
    // nlohmann's lexer takes a NUL byte for the end of the text; none is valid JSON anywhere.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        throw std::runtime_error("not valid JSON at byte " + std::to_string(nul + 1) + ": a NUL byte");
    }
    Builder builder;
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
        throw std::runtime_error(builder.error);
    }
    return std::move(builder.root);
}

}  // namespace AccountStandin
