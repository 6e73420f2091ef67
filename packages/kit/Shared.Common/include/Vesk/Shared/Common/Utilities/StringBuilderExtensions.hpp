/*
 * Turns the items of a sequence into text at the end of a string, optionally with a separator
 * between them and a prefix and suffix around them. Calls narrow down to one loop that runs an
 * appender for each item. Forms without an appender supply one that picks the text form from the
 * item's static type, and a convertor is wrapped into such an appender. Concepts on the callable
 * decide which overload a call reaches. Nothing is kept between calls.
 */
#pragma once
// Appending sequences to a text builder (a std::string). The AppendRange and
// AppendLines forms return the builder they were given, so calls chain.
#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Vesk/Shared/Common/Utilities/ValueText.hpp"

namespace Vesk::Shared::Common {

namespace Detail {

// Matches only the two exact optional types below; an optional of another type takes a later
// branch in AppendItem.
template <typename T>
struct IsOptionalText : std::false_type {};
template <>
struct IsOptionalText<std::optional<std::string>> : std::true_type {};
template <>
struct IsOptionalText<std::optional<std::string_view>> : std::true_type {};

// Appends an item's text form; an absent text (none optional, null C string)
// appends nothing.
template <typename T>
void AppendItem(std::string& sb, const T& item) {
    // Branch order matters, and only the branch chosen for T is instantiated, so ValueText need
    // not accept the types handled before it.
    if constexpr (IsOptionalText<T>::value) {
        if (item.has_value()) {
            sb.append(*item);
        }
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
        // This test must precede the string_view branch: a C string converts to string_view too,
        // but building one from a null pointer is undefined.
        if (item != nullptr) {
            sb.append(item);
        }
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        sb.append(std::string_view(item));
    } else if constexpr (std::is_same_v<T, char>) {
        // A char does not convert to string_view, so it needs its own branch to be added as one
        // character.
        sb.push_back(item);
    } else {
        sb.append(ValueText(item));
    }
}

template <typename Appender, typename Sequence>
concept AppenderFor =
    std::invocable<Appender&, std::string&, decltype(*std::begin(std::declval<const Sequence&>()))>;

// Excluding appenders keeps the two JoinToString overloads from being ambiguous: a callable that
// fits both shapes is used as an appender.
template <typename Convertor, typename Sequence>
concept ConvertorFor =
    !AppenderFor<Convertor, Sequence> &&
    std::invocable<Convertor&, decltype(*std::begin(std::declval<const Sequence&>()))>;

}  // namespace Detail

// The system's line break.
inline constexpr std::string_view LineBreak = "\n";

// Existing builder text is kept. Items must not be views into the builder itself, as an append may
// reallocate it. If a callable throws, the text appended so far stays.
class StringBuilderExtensions {
public:
    // Each item's text in order, with nothing between.
    template <typename Sequence>
    static std::string& AppendRange(std::string& sb, const Sequence& items) {
        for (const auto& item : items) {
            Detail::AppendItem(sb, item);
        }
        return sb;
    }

    // The separator stands only between items; an absent or empty one adds nothing.
    template <typename Sequence>
    static std::string& AppendRange(std::string& sb, const Sequence& items, std::optional<std::string_view> separator) {
        return AppendRange(sb, items, [](std::string& b, const auto& item) { Detail::AppendItem(b, item); },
                           separator);
    }

    // Each item written by appender(sb, item).
    template <typename Sequence, typename Appender>
        requires Detail::AppenderFor<Appender, Sequence>
    static std::string& AppendRange(std::string& sb, const Sequence& items, Appender appender) {
        for (const auto& item : items) {
            std::invoke(appender, sb, item);
        }
        return sb;
    }

    template <typename Sequence, typename Appender>
        requires Detail::AppenderFor<Appender, Sequence>
    static std::string& AppendRange(std::string& sb, const Sequence& items, Appender appender,
                                    std::optional<std::string_view> separator) {
        if (!separator.has_value() || separator->empty()) {
            return AppendRange(sb, items, appender);
        }
        // The separator depends on position, not on whether an item wrote text: "a", an absent
        // text and "b" with ", " give "a, , b".
        bool first = true;
        for (const auto& item : items) {
            if (!first) {
                sb.append(*separator);
            }
            first = false;
            std::invoke(appender, sb, item);
        }
        return sb;
    }

    // No break follows the last item or precedes the first: "a" and "b" add "a\nb", and an empty
    // sequence adds nothing.
    template <typename Sequence>
    static std::string& AppendLines(std::string& sb, const Sequence& items) {
        return AppendRange(sb, items, std::optional<std::string_view>(LineBreak));
    }

    // prefix, the items joined by separator (each written by appender), suffix.
    template <typename Sequence, typename Appender>
        requires Detail::AppenderFor<Appender, Sequence>
    static std::string JoinToString(const Sequence& items, Appender appender,
                                    std::optional<std::string_view> separator = std::nullopt,
                                    std::optional<std::string_view> prefix = std::nullopt,
                                    std::optional<std::string_view> suffix = std::nullopt) {
        // Prefix and suffix are written even without items, so "[" and "]" around an empty
        // sequence give "[]".
        std::string builder;
        if (prefix.has_value()) {
            builder.append(*prefix);
        }
        AppendRange(builder, items, appender, separator);
        if (suffix.has_value()) {
            builder.append(*suffix);
        }
        return builder;
    }

    // The same with each item's text given by convertor(item).
    template <typename Sequence, typename Convertor>
        requires Detail::ConvertorFor<Convertor, Sequence>
    static std::string JoinToString(const Sequence& items, Convertor convertor,
                                    std::optional<std::string_view> separator = std::nullopt,
                                    std::optional<std::string_view> prefix = std::nullopt,
                                    std::optional<std::string_view> suffix = std::nullopt) {
        // The convertor's return type selects the AppendItem branch, so an absent result adds no
        // text but keeps its separators. Capturing by reference is enough because the lambda is
        // used only during this call.
        return JoinToString(
            items, [&](std::string& b, const auto& item) { Detail::AppendItem(b, std::invoke(convertor, item)); },
            separator, prefix, suffix);
    }

    // Texts or characters, each appended as it is.
    template <typename Sequence>
    static std::string JoinToString(const Sequence& items, std::optional<std::string_view> separator = std::nullopt,
                                    std::optional<std::string_view> prefix = std::nullopt,
                                    std::optional<std::string_view> suffix = std::nullopt) {
        // A std::string is itself a sequence of characters here: "abc" with separator "-" gives
        // "a-b-c".
        return JoinToString(
            items, [](std::string& b, const auto& item) { Detail::AppendItem(b, item); }, separator, prefix,
            suffix);
    }
};

}  // namespace Vesk::Shared::Common
