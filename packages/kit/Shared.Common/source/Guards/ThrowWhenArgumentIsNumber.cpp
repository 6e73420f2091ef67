// Negative, NegativeOrZero and Zero: one comparison with the type's zero, in the
// runtime's ordering (NaN below every number and equal to none; -0 equal to +0).
#include <Runtime/Exceptions.hpp>

#include <string>

#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsNegative.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsOutOfRange.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsZero.hpp"

namespace Vesk::Shared::Common {

namespace {

// A caller's message replaces the whole text, even when it is empty; the tail is used only when no
// message was given. For the name "count" and the tail "cannot be zero." the text is "Argument
// `count` cannot be zero.", and a missing name leaves nothing between the backticks. The name also
// goes into the exception on its own, so it stays available when the message does not mention it.
[[noreturn]] void ThrowNumber(GuardText parameterName, GuardText message, const char* tail) {
    const std::string name(parameterName.value_or(std::string_view{}));
    const std::string text = message.has_value() ? std::string(*message) : "Argument `" + name + "` " + tail;
    throw Runtime::ArgumentException(text, name);
}

// Gives the input back unchanged, so a guard can stand inside an expression or an initializer. For
// integers -1 throws while 0 and 1 pass. For floating point -0.0 passes as equal to zero, but NaN
// throws because the ordering puts it below zero; a plain `input < 0` would let NaN through.
template <typename T>
T CheckNegative(T input, GuardText parameterName, GuardText message) {
    if (Detail::CompareTo(input, T{}) < 0) {
        ThrowNumber(parameterName, message, "cannot be negative.");
    }
    return input;
}

// Differs from CheckNegative only in that a comparison result of 0 throws too: 0 and -0.0 are
// refused, 1 is returned. NaN is refused here as well, since it orders below zero.
template <typename T>
T CheckNegativeOrZero(T input, GuardText parameterName, GuardText message) {
    if (Detail::CompareTo(input, T{}) <= 0) {
        ThrowNumber(parameterName, message, "cannot be negative or zero.");
    }
    return input;
}

// Negative numbers pass, and so does NaN, which both checks above refuse. -0.0 == 0.0 holds, so
// negative zero throws like positive zero.
template <typename T>
T CheckZero(T input, GuardText parameterName, GuardText message) {
    // Equality, not ordering: NaN equals no number and so is not zero.
    if (input == T{}) {
        ThrowNumber(parameterName, message, "cannot be zero.");
    }
    return input;
}

}  // namespace

// The guard clause parameter is unnamed and unused in these overloads; it only lets the call be
// made through a guard object. Each overload fixes T for the shared template, so the return type
// is the argument's own type and nothing is widened or rounded.
std::int32_t ThrowWhenArgumentIsNegative::Negative(const IGuardClause&, std::int32_t input, GuardText parameterName,
                                                   GuardText message) {
    return CheckNegative(input, parameterName, message);
}
std::int64_t ThrowWhenArgumentIsNegative::Negative(const IGuardClause&, std::int64_t input, GuardText parameterName,
                                                   GuardText message) {
    return CheckNegative(input, parameterName, message);
}
float ThrowWhenArgumentIsNegative::Negative(const IGuardClause&, float input, GuardText parameterName,
                                            GuardText message) {
    return CheckNegative(input, parameterName, message);
}
double ThrowWhenArgumentIsNegative::Negative(const IGuardClause&, double input, GuardText parameterName,
                                             GuardText message) {
    return CheckNegative(input, parameterName, message);
}

std::int32_t ThrowWhenArgumentIsNegative::NegativeOrZero(const IGuardClause&, std::int32_t input,
                                                         GuardText parameterName, GuardText message) {
    return CheckNegativeOrZero(input, parameterName, message);
}
std::int64_t ThrowWhenArgumentIsNegative::NegativeOrZero(const IGuardClause&, std::int64_t input,
                                                         GuardText parameterName, GuardText message) {
    return CheckNegativeOrZero(input, parameterName, message);
}
float ThrowWhenArgumentIsNegative::NegativeOrZero(const IGuardClause&, float input, GuardText parameterName,
                                                  GuardText message) {
    return CheckNegativeOrZero(input, parameterName, message);
}
double ThrowWhenArgumentIsNegative::NegativeOrZero(const IGuardClause&, double input, GuardText parameterName,
                                                   GuardText message) {
    return CheckNegativeOrZero(input, parameterName, message);
}

std::int32_t ThrowWhenArgumentIsZero::Zero(const IGuardClause&, std::int32_t input, GuardText parameterName,
                                           GuardText message) {
    return CheckZero(input, parameterName, message);
}
std::int64_t ThrowWhenArgumentIsZero::Zero(const IGuardClause&, std::int64_t input, GuardText parameterName,
                                           GuardText message) {
    return CheckZero(input, parameterName, message);
}
float ThrowWhenArgumentIsZero::Zero(const IGuardClause&, float input, GuardText parameterName, GuardText message) {
    return CheckZero(input, parameterName, message);
}
double ThrowWhenArgumentIsZero::Zero(const IGuardClause&, double input, GuardText parameterName,
                                     GuardText message) {
    return CheckZero(input, parameterName, message);
}

}  // namespace Vesk::Shared::Common
