/*
 * Turns the details of a failed console call into message text and carries both in a typed
 * exception. Each exception constructor passes its arguments to the matching CMDStrings function,
 * hands the resulting text to the Runtime::Exception base, then keeps the raw details in public
 * members. A handler can therefore show the text or inspect the parts without parsing it.
 */
#pragma once
// The console's fixed texts and coloured echoes, and the four console errors that carry
// them. Colour tags ("<color=#rrggbb>...</color>") are shown by the device panel and
// turned into styled spans by the remote page.
#include <any>
#include <span>
#include <string>
#include <typeindex>

#include "Runtime/Exceptions.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::VeskConsole {

class CMDStrings {
public:
    // Includes the leading "#", so it can follow "<color=" directly in a tag.
    static constexpr const char* SuccessColor = "#00ff00";
    static constexpr const char* TypeColor = "#aaaaff";

    // "<color=#00ff00> ~ command</color>" and, with arguments, "(" each typed argument ")".
    static std::string Command(const std::string& command, std::span<const std::any> args = {});
    // The method's name and, with parameters, "(" "<color=#aaaaff>Type</color> name", ... ")".
    static std::string ExpectedCommandFormat(const MethodInfo& method);
    // This and the three functions below only return text; throwing is left to code that
    // constructs the exception classes.
    static std::string UnknownCommandException(const std::string& command);
    static std::string TypeConverterNotFoundException(std::type_index type);
    static std::string ParameterParsingException(const std::string& originalCommand, std::type_index expectedType,
                                                 const std::string& valueToParse, const MethodInfo& method);
    static std::string NumberOfParameterException(const std::string& originalCommand, const MethodInfo& method);
};

class CMDUnkownCommandException : public Runtime::Exception {
public:
    // The base is initialised before m_command, so the message is built while command still holds
    // its text; only then is it moved.
    explicit CMDUnkownCommandException(std::string command)
        : Exception(CMDStrings::UnknownCommandException(command)), m_command(std::move(command)) {}
    std::string m_command;
};

class CMDTypeConverterNotFoundException : public Runtime::Exception {
public:
    explicit CMDTypeConverterNotFoundException(std::type_index type)
        : Exception(CMDStrings::TypeConverterNotFoundException(type)), type(type) {}
    // std::type_index has no default constructor, so every constructor must set this in its
    // initialiser list.
    std::type_index type;
};

class CMDParameterParsingException : public Runtime::Exception {
public:
    CMDParameterParsingException(std::string originalCommand, std::type_index type, std::string value,
                                 const MethodInfo& methodInfo)
        : Exception(CMDStrings::ParameterParsingException(originalCommand, type, value, methodInfo)),
          originalCommand(std::move(originalCommand)),
          type(type),
          value(std::move(value)),
          methodInfo(&methodInfo) {}
    std::string originalCommand;
    std::type_index type;
    std::string value;
    // Not owned: points at the caller's MethodInfo, which must outlive the exception and its
    // copies. Never null here, since it is taken from a reference.
    const MethodInfo* methodInfo;
};

class CMDNumberOfParameterExceptionException : public Runtime::Exception {
public:
    CMDNumberOfParameterExceptionException(std::string originalCommand, const MethodInfo& methodInfo)
        : Exception(CMDStrings::NumberOfParameterException(originalCommand, methodInfo)),
          originalCommand(std::move(originalCommand)),
          methodInfo(&methodInfo) {}
    std::string originalCommand;
    // Borrowed likewise, so a handler that stores the exception must keep the method's description
    // alive.
    const MethodInfo* methodInfo;
};

}  // namespace Vesk::VeskConsole
