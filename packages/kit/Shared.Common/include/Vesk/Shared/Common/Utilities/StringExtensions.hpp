#pragma once
// Text helpers. Texts are UTF-8; white space is Unicode white space.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vesk::Shared::Common {

class StringExtensions {
public:
    // The line breaks tried at each position, in this order.
    static constexpr std::string_view eolCombinations[] = {"\r\n", "\r", "\n"};

    // The pieces between line breaks, empty pieces kept: "" gives one empty piece,
    // "a\n" gives "a" and "".
    static std::vector<std::string> SplitLines(std::string_view text);

    static bool IsNullOrWhiteSpace(std::string_view value);
    static bool IsNullOrWhiteSpace(const std::optional<std::string>& value);
    static bool IsNullOrWhiteSpace(const char* value);

    static bool IsNullOrEmpty(std::string_view value) { return value.empty(); }
    static bool IsNullOrEmpty(const std::optional<std::string>& value) { return !value || value->empty(); }
    static bool IsNullOrEmpty(const char* value) { return value == nullptr || *value == '\0'; }

    // Whether a code point is Unicode white space.
    static bool IsWhiteSpace(char32_t codePoint);
};

}  // namespace Vesk::Shared::Common
