/*
 * Builds the rich-text lines the console shows for an executed command and for its errors. TypeTag
 * colours type names for the echo and the error texts alike, and both parameter errors embed
 * ExpectedCommandFormat so the user sees the signature. The functions with Exception in their
 * names return message text and throw nothing themselves.
 */
#include "Vesk/VeskConsole/Console/Helpers/CMDStrings.hpp"

#include <vector>

#include "Runtime/Text.hpp"

namespace Vesk::VeskConsole {

namespace {

std::string TypeTag(std::type_index type) {
    return std::string("<color=") + CMDStrings::TypeColor + ">" + ValueTypes::ShortName(type) + "</color>";
}

std::string FormatArgument(const std::any& argument) {
    const std::string open = std::string("<color=") + CMDStrings::SuccessColor + ">";
    // An empty std::any has no value to convert and reports its type as void, so it is shown as
    // null before either is used.
    if (!argument.has_value()) {
        return open + "null</color>";
    }
    std::string value;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing. It matches
    // this exact vector type; other values go through ValueTypes::ToText.
    if (const auto* texts = std::any_cast<std::vector<std::string>>(&argument)) {
        value = "[" + Runtime::Join(", ", *texts) + "]";
    } else {
        value = ValueTypes::ToText(argument);
    }
    return open + TypeTag(argument.type()) + " " + value + "</color>";
}

}  // namespace

std::string CMDStrings::Command(const std::string& command, std::span<const std::any> args) {
    std::string text = std::string("<color=") + SuccessColor + "> ~ " + command + "</color>";
    // Without arguments the parentheses are left out too, as in ExpectedCommandFormat, so a bare
    // command reads as it was typed.
    if (!args.empty()) {
        std::vector<std::string> parts;
        for (const std::any& argument : args) {
            parts.push_back(FormatArgument(argument));
        }
        text += "(" + Runtime::Join(", ", parts) + ")";
    }
    return text;
}

std::string CMDStrings::ExpectedCommandFormat(const MethodInfo& method) {
    std::string text = method.name;
    if (!method.parameters.empty()) {
        std::vector<std::string> parts;
        for (const ParameterInfo& parameter : method.parameters) {
            parts.push_back(TypeTag(parameter.type) + " " + parameter.name);
        }
        text += "(" + Runtime::Join(", ", parts) + ")";
    }
    return text;
}

std::string CMDStrings::UnknownCommandException(const std::string& command) { return "Unknown command: " + command; }

std::string CMDStrings::TypeConverterNotFoundException(std::type_index type) {
    return "Not Found TypeConverter for type: " + TypeTag(type);
}

std::string CMDStrings::ParameterParsingException(const std::string& originalCommand, std::type_index expectedType,
                                                  const std::string& valueToParse, const MethodInfo& method) {
    return "Error executing:\r\n'" + originalCommand + "'\r\nExpected format: " + ExpectedCommandFormat(method) +
           "\r\nCan't parse '" + valueToParse + "' into type " + TypeTag(expectedType);
}

std::string CMDStrings::NumberOfParameterException(const std::string& originalCommand, const MethodInfo& method) {
    return "Error executing:\r\n'" + originalCommand + "'\r\nExpected format: " + ExpectedCommandFormat(method) +
           "\r\nIncorrect number of parameters";
}

}  // namespace Vesk::VeskConsole
