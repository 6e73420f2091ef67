#pragma once
// A small JSON value for the stand-ins' stores: objects, arrays, texts, 64-bit integers,
// booleans and null. The reader takes outside data (a store may be damaged): it caps the
// nesting depth and the size, refuses numbers outside int64 and reports the first fault
// as an exception naming the position.
#include <cstdint>
#include <map>
#include <memory>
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
    bool IsInt() const { return std::holds_alternative<std::int64_t>(value_); }
    bool IsBool() const { return std::holds_alternative<bool>(value_); }

    // Typed reads with a fallback when the member is missing or of another kind.
    std::int64_t Int(const std::string& key, std::int64_t fallback = 0) const {
        const Json* member = Find(key);
        return member != nullptr && member->IsInt() ? std::get<std::int64_t>(member->value_) : fallback;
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
    std::int64_t AsInt() const { return std::get<std::int64_t>(value_); }

    std::string Dump() const {
        std::string out;
        DumpTo(out);
        return out;
    }

    static Json Parse(std::string_view text) {
        if (text.size() > MaxBytes) {
            throw std::runtime_error("store larger than 1 MiB");
        }
        Parser parser{text, 0};
        Json value = parser.Value(0);
        parser.SkipSpace();
        if (parser.at != text.size()) {
            parser.Fail("trailing characters");
        }
        return value;
    }

private:
    static constexpr std::size_t MaxBytes = 1u << 20;
    static constexpr int MaxDepth = 16;

    struct Parser {
        std::string_view text;
        std::size_t at;

        [[noreturn]] void Fail(const char* what) const {
            throw std::runtime_error(std::string(what) + " at byte " + std::to_string(at));
        }
        void SkipSpace() {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) {
                ++at;
            }
        }
        bool Take(char c) {
            SkipSpace();
            if (at < text.size() && text[at] == c) {
                ++at;
                return true;
            }
            return false;
        }
        void Expect(char c) {
            if (!Take(c)) {
                Fail("unexpected character");
            }
        }
        bool Word(std::string_view word) {
            if (text.substr(at, word.size()) == word) {
                at += word.size();
                return true;
            }
            return false;
        }
        std::string String() {
            Expect('"');
            std::string out;
            while (at < text.size() && text[at] != '"') {
                char c = text[at++];
                if (static_cast<unsigned char>(c) < 0x20) {
                    Fail("control character in text");
                }
                if (c == '\\') {
                    if (at >= text.size()) {
                        Fail("unfinished escape");
                    }
                    c = text[at++];
                    switch (c) {
                        case '"': case '\\': case '/': out += c; break;
                        case 'n': out += '\n'; break;
                        case 't': out += '\t'; break;
                        case 'r': out += '\r'; break;
                        case 'b': out += '\b'; break;
                        case 'f': out += '\f'; break;
                        case 'u': AppendUtf8(out, CodePoint()); break;
                        default: Fail("unsupported escape");
                    }
                    continue;
                }
                out += c;
            }
            if (at >= text.size()) {
                Fail("unfinished text");
            }
            ++at;
            return out;
        }
        // The four hex digits after "\u"; a high surrogate takes the low one that must follow.
        std::uint32_t Hex4() {
            if (text.size() - at < 4) {
                Fail("unfinished escape");
            }
            std::uint32_t value = 0;
            for (int i = 0; i < 4; ++i) {
                const char h = text[at++];
                value <<= 4;
                if (h >= '0' && h <= '9') {
                    value |= static_cast<std::uint32_t>(h - '0');
                } else if (h >= 'a' && h <= 'f') {
                    value |= static_cast<std::uint32_t>(h - 'a' + 10);
                } else if (h >= 'A' && h <= 'F') {
                    value |= static_cast<std::uint32_t>(h - 'A' + 10);
                } else {
                    Fail("bad escape");
                }
            }
            return value;
        }
        std::uint32_t CodePoint() {
            const std::uint32_t first = Hex4();
            if (first >= 0xDC00 && first <= 0xDFFF) {
                Fail("bad escape");
            }
            if (first < 0xD800 || first > 0xDBFF) {
                return first;
            }
            if (text.size() - at < 6 || text[at] != '\\' || text[at + 1] != 'u') {
                Fail("bad escape");
            }
            at += 2;
            const std::uint32_t second = Hex4();
            if (second < 0xDC00 || second > 0xDFFF) {
                Fail("bad escape");
            }
            return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
        }
        static void AppendUtf8(std::string& out, const std::uint32_t cp) {
            if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else if (cp < 0x800) {
                out += static_cast<char>(0xC0 | (cp >> 6));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            } else if (cp < 0x10000) {
                out += static_cast<char>(0xE0 | (cp >> 12));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (cp >> 18));
                out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (cp & 0x3F));
            }
        }
        Json Number() {
            const std::size_t start = at;
            if (at < text.size() && text[at] == '-') {
                ++at;
            }
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                ++at;
            }
            const std::string digits(text.substr(start, at - start));
            if (digits.empty() || digits == "-" || digits.size() > 20) {
                Fail("bad number");
            }
            std::size_t used = 0;
            long long value = 0;
            try {
                value = std::stoll(digits, &used);
            } catch (...) {
                Fail("number out of range");
            }
            if (used != digits.size()) {
                Fail("bad number");
            }
            return Json(static_cast<std::int64_t>(value));
        }
        Json Value(int depth) {
            if (depth > MaxDepth) {
                Fail("nesting too deep");
            }
            SkipSpace();
            if (at >= text.size()) {
                Fail("unexpected end");
            }
            const char c = text[at];
            if (c == '{') {
                ++at;
                Object object;
                if (Take('}')) {
                    return Json(std::move(object));
                }
                do {
                    SkipSpace();
                    std::string key = String();
                    Expect(':');
                    object[std::move(key)] = Value(depth + 1);
                } while (Take(','));
                Expect('}');
                return Json(std::move(object));
            }
            if (c == '[') {
                ++at;
                Array array;
                if (Take(']')) {
                    return Json(std::move(array));
                }
                do {
                    array.push_back(Value(depth + 1));
                } while (Take(','));
                Expect(']');
                return Json(std::move(array));
            }
            if (c == '"') {
                return Json(String());
            }
            if (Word("true")) {
                return Json(true);
            }
            if (Word("false")) {
                return Json(false);
            }
            if (Word("null")) {
                return Json();
            }
            return Number();
        }
    };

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
        } else if (IsInt()) {
            out += std::to_string(std::get<std::int64_t>(value_));
        } else if (IsBool()) {
            out += std::get<bool>(value_) ? "true" : "false";
        } else {
            out += "null";
        }
    }

    std::variant<std::monostate, bool, std::int64_t, std::string, std::shared_ptr<Object>, std::shared_ptr<Array>>
        value_;
};

}  // namespace AccountStandin
