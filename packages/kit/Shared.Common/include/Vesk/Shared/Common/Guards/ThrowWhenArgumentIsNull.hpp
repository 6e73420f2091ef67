#pragma once
// Null, NullOrEmpty, NullOrWhitespace, Default and NotDefault clauses.
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "Vesk/Shared/Common/Guards/IGuardClause.hpp"

namespace Vesk::Shared::Common {

namespace Detail {

// Whether a value of T can be "none": pointers, smart pointers, optionals, functions.
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
bool IsNone(const T& input) {
    if constexpr (IsOptional<T>::value) {
        return !input.has_value();
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return input == nullptr;
    } else if constexpr (requires { input == nullptr; }) {
        return input == nullptr;
    } else {
        // A plain value (a number, a record held by value) is never none.
        return false;
    }
}

[[noreturn]] void ThrowArgumentNull(GuardText parameterName, GuardText message);
[[noreturn]] void ThrowEmpty(GuardText parameterName, GuardText message);
[[noreturn]] void ThrowDefault(GuardText parameterName, GuardText message, std::string_view shortTypeName);
[[noreturn]] void ThrowNotDefault(GuardText parameterName, GuardText message, std::string_view shortTypeName);
bool IsWhiteSpaceOnly(std::string_view text);

}  // namespace Detail

class ThrowWhenArgumentIsNull {
public:
    // Fails when input is none; a plain value never fails. The message is used only
    // when non-empty.
    template <typename T>
    static T Null(const IGuardClause& _, T input, GuardText parameterName = std::nullopt,
                  GuardText message = std::nullopt) {
        (void)_;
        if (Detail::IsNone(input)) {
            Detail::ThrowArgumentNull(parameterName, message);
        }
        return input;
    }

    // Fails when input is none (as Null) or the empty text.
    static const std::string& NullOrEmpty(const IGuardClause& _, const std::string& input,
                                          GuardText parameterName = std::nullopt, GuardText message = std::nullopt);
    static const std::optional<std::string>& NullOrEmpty(const IGuardClause& _, const std::optional<std::string>& input,
                                                         GuardText parameterName = std::nullopt,
                                                         GuardText message = std::nullopt);
    static const char* NullOrEmpty(const IGuardClause& _, const char* input, GuardText parameterName = std::nullopt,
                                   GuardText message = std::nullopt);

    // As NullOrEmpty, and also fails for a text of Unicode white space only.
    static const std::string& NullOrWhitespace(const IGuardClause& _, const std::string& input,
                                               GuardText parameterName = std::nullopt,
                                               GuardText message = std::nullopt);
    static const std::optional<std::string>& NullOrWhitespace(const IGuardClause& _,
                                                              const std::optional<std::string>& input,
                                                              GuardText parameterName = std::nullopt,
                                                              GuardText message = std::nullopt);
    static const char* NullOrWhitespace(const IGuardClause& _, const char* input,
                                        GuardText parameterName = std::nullopt, GuardText message = std::nullopt);

    // Fails when input equals T's default value. The message is used when present.
    template <typename T>
    static T Default(const IGuardClause& _, T input, GuardText parameterName = std::nullopt,
                     GuardText message = std::nullopt) {
        (void)_;
        if (input == T{}) {
            Detail::ThrowDefault(parameterName, message, Runtime::ShortTypeName<T>());
        }
        return input;
    }

    // Fails when input differs from T's default value.
    template <typename T>
    static T NotDefault(const IGuardClause& _, T input, GuardText parameterName = std::nullopt,
                        GuardText message = std::nullopt) {
        (void)_;
        if (!(input == T{})) {
            Detail::ThrowNotDefault(parameterName, message, Runtime::ShortTypeName<T>());
        }
        return input;
    }
};

}  // namespace Vesk::Shared::Common
