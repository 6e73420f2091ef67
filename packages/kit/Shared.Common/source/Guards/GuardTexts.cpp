// Failure texts of the guard clauses. Built only when a check fails.
#include <Runtime/Exceptions.hpp>

#include <string>

#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsNull.hpp"
#include "Vesk/Shared/Common/Guards/ThrowWhenArgumentIsOutOfRange.hpp"

namespace Vesk::Shared::Common::Detail {

namespace {

// An absent parameter name contributes nothing to a text.
std::string NameOf(GuardText parameterName) { return std::string(parameterName.value_or(std::string_view{})); }

// Treats an empty message like an absent one. Only the null and out-of-range failures use this;
// the others take an empty message as given and throw with an empty text.
bool IsGivenNonEmpty(GuardText message) { return message.has_value() && !message->empty(); }

}  // namespace

// The default text leaves the parameter out; its name travels only as the exception's own
// argument.
void ThrowArgumentNull(GuardText parameterName, GuardText message) {
    const std::string text = IsGivenNonEmpty(message) ? std::string(*message) : std::string("Value cannot be null.");
    throw Runtime::ArgumentNullException(text, NameOf(parameterName));
}

// For a parameter "title" without a message the text is "Argument title was empty." The blank-text
// checks end here too, so a text made only of spaces is also reported as empty.
void ThrowEmpty(GuardText parameterName, GuardText message) {
    const std::string name = NameOf(parameterName);
    const std::string text = message.has_value() ? std::string(*message) : "Argument " + name + " was empty.";
    throw Runtime::ArgumentException(text, name);
}

// The type name is used only in the default text; a given message replaces the whole text, and the
// parameter name still goes with the exception.
void ThrowDefault(GuardText parameterName, GuardText message, std::string_view shortTypeName) {
    const std::string name = NameOf(parameterName);
    const std::string text = message.has_value()
                                 ? std::string(*message)
                                 : "Parameter [" + name + "] is default value for type " + std::string(shortTypeName);
    throw Runtime::ArgumentException(text, name);
}

// The opposite of ThrowDefault: raised for a value that was expected to be the default one.
void ThrowNotDefault(GuardText parameterName, GuardText message, std::string_view shortTypeName) {
    const std::string name = NameOf(parameterName);
    const std::string text =
        message.has_value() ? std::string(*message)
                            : "Parameter [" + name + "] is not default value for type " + std::string(shortTypeName);
    throw Runtime::ArgumentException(text, name);
}

// Reports that the limits themselves are the wrong way round, not the checked value. Limits 10 and
// 5 give "minValue (10) should be less or equal than maxValue (5)".
void ThrowReversedBounds(GuardText parameterName, GuardText message, const std::string& minText,
                         const std::string& maxText) {
    const std::string text = message.has_value()
                                 ? std::string(*message)
                                 : "minValue (" + minText + ") should be less or equal than maxValue (" + maxText + ")";
    throw Runtime::ArgumentException(text, NameOf(parameterName));
}

// Values arrive already turned into text, so one function serves every compared type. Input 12 for
// "speed" with limits 0 and 10 gives "Input speed = 12 was out of range [0 - 10]".
void ThrowOutOfRange(GuardText parameterName, GuardText message, const std::string& inputText,
                     const std::string& minText, const std::string& maxText) {
    const std::string name = NameOf(parameterName);
    const std::string text = IsGivenNonEmpty(message)
                                 ? std::string(*message)
                                 : "Input " + name + " = " + inputText + " was out of range [" + minText + " - " +
                                       maxText + "]";
    throw Runtime::ArgumentOutOfRangeException(text, name);
}

// Takes no parameter name, as the exception carries only the text. Index -1 gives "Index cannot
// have negative value (value = -1)".
void ThrowNegativeIndex(GuardText message, int index) {
    const std::string text = message.has_value() ? std::string(*message)
                                                 : "Index cannot have negative value (value = " +
                                                       std::to_string(index) + ")";
    throw Runtime::IndexOutOfRangeException(text);
}

// Index 3 in a collection of 3 gives "Index (3) does not exist. Actual count is 3", the last
// existing index being 2.
void ThrowMissingIndex(GuardText message, int index, std::size_t count) {
    const std::string text = message.has_value() ? std::string(*message)
                                                 : "Index (" + std::to_string(index) +
                                                       ") does not exist. Actual count is " + std::to_string(count);
    throw Runtime::IndexOutOfRangeException(text);
}

}  // namespace Vesk::Shared::Common::Detail
