/*
 * Defines the interface through which log messages reach their destination, at four levels, each
 * as plain text or as a format with arguments, and each with or without an engine object as
 * context.
 */
#pragma once
// The sink contract. Every operation gets the logger's name; the Format forms get a
// composite format ("{0} of {1}") and its arguments.
#include <Runtime/Format.hpp>

#include <span>
#include <string_view>

namespace Engine {
// A declaration is enough because only pointers are passed, and it keeps the engine headers out of
// this one.
class Object;
}

namespace Vesk::Logging {

using FormatArgs = std::span<const Runtime::FormatArg>;

// An implementation has to override all sixteen operations before it can be instantiated. Names,
// messages and arguments arrive as views that own nothing, so a sink that keeps them beyond the
// call has to copy them.
class ILogger {
public:
    // Lets a sink be deleted through an ILogger pointer.
    virtual ~ILogger() = default;

    virtual void Debug(std::string_view fullName, std::string_view message) = 0;
    virtual void Debug(const Engine::Object* context, std::string_view fullName, std::string_view message) = 0;
    virtual void Info(std::string_view fullName, std::string_view message) = 0;
    virtual void Info(const Engine::Object* context, std::string_view fullName, std::string_view message) = 0;
    virtual void Warn(std::string_view fullName, std::string_view message) = 0;
    virtual void Warn(const Engine::Object* context, std::string_view fullName, std::string_view message) = 0;
    virtual void Error(std::string_view fullName, std::string_view message) = 0;
    virtual void Error(const Engine::Object* context, std::string_view fullName, std::string_view message) = 0;

    // With the format "{0} of {1}" and the arguments 3 and 5 the message reads 3 of 5.
    virtual void DebugFormat(std::string_view fullName, std::string_view format, FormatArgs args) = 0;
    virtual void DebugFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                             FormatArgs args) = 0;
    virtual void InfoFormat(std::string_view fullName, std::string_view format, FormatArgs args) = 0;
    virtual void InfoFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                            FormatArgs args) = 0;
    virtual void WarnFormat(std::string_view fullName, std::string_view format, FormatArgs args) = 0;
    virtual void WarnFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                            FormatArgs args) = 0;
    virtual void ErrorFormat(std::string_view fullName, std::string_view format, FormatArgs args) = 0;
    virtual void ErrorFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                             FormatArgs args) = 0;
};

}  // namespace Vesk::Logging
