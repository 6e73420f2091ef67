/*
 * Checks that a text is present and not empty, or not blank, for three forms of input: a string,
 * an optional string and a C string. A missing value raises the null error, while an empty or
 * blank one raises the argument error. A check that passes returns the input itself, so it can be
 * used inside an expression such as an initializer.
 */
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsNull.hpp"

#include "Vesk/Shared/Common/Utilities/StringExtensions.hpp"

namespace Vesk::Shared::Common {

namespace Detail {
// Keeps the blank test in one place for all the overloads below.
bool IsWhiteSpaceOnly(std::string_view text) { return StringExtensions::IsNullOrWhiteSpace(text); }
}  // namespace Detail

// A std::string can't be null, so only emptiness is tested. The result refers to the caller's
// string and must not outlive it.
const std::string& ThrowWhenArgumentIsNull::NullOrEmpty(const IGuardClause&, const std::string& input,
                                                        GuardText parameterName, GuardText message) {
    if (input.empty()) {
        Detail::ThrowEmpty(parameterName, message);
    }
    return input;
}

const std::optional<std::string>& ThrowWhenArgumentIsNull::NullOrEmpty(const IGuardClause& _,
                                                                       const std::optional<std::string>& input,
                                                                       GuardText parameterName, GuardText message) {
    if (!input.has_value()) {
        Detail::ThrowArgumentNull(parameterName, message);
    }
    // Leaves the emptiness test to the string overload and ignores its result, because the caller
    // is to get the optional back. ThrowArgumentNull never returns, so a value is present here.
    NullOrEmpty(_, *input, parameterName, message);
    return input;
}

const char* ThrowWhenArgumentIsNull::NullOrEmpty(const IGuardClause&, const char* input, GuardText parameterName,
                                                 GuardText message) {
    // Has to come before the read of the first character, which a null pointer would not allow.
    if (input == nullptr) {
        Detail::ThrowArgumentNull(parameterName, message);
    }
    if (*input == '\0') {
        Detail::ThrowEmpty(parameterName, message);
    }
    return input;
}

// A blank text fails with the same error as an empty one, so the default text says "was empty" for
// both.
const std::string& ThrowWhenArgumentIsNull::NullOrWhitespace(const IGuardClause&, const std::string& input,
                                                             GuardText parameterName, GuardText message) {
    if (Detail::IsWhiteSpaceOnly(input)) {
        Detail::ThrowEmpty(parameterName, message);
    }
    return input;
}

const std::optional<std::string>& ThrowWhenArgumentIsNull::NullOrWhitespace(const IGuardClause& _,
                                                                            const std::optional<std::string>& input,
                                                                            GuardText parameterName,
                                                                            GuardText message) {
    // Separates a missing value from a blank one: the first raises the null error, the second the
    // argument error from the string overload.
    if (!input.has_value()) {
        Detail::ThrowArgumentNull(parameterName, message);
    }
    NullOrWhitespace(_, *input, parameterName, message);
    return input;
}

const char* ThrowWhenArgumentIsNull::NullOrWhitespace(const IGuardClause&, const char* input,
                                                      GuardText parameterName, GuardText message) {
    // Has to come first, because a string_view can't be built from a null pointer.
    if (input == nullptr) {
        Detail::ThrowArgumentNull(parameterName, message);
    }
    if (Detail::IsWhiteSpaceOnly(input)) {
        Detail::ThrowEmpty(parameterName, message);
    }
    return input;
}

}  // namespace Vesk::Shared::Common
