/*
 * Reduces the ILogger interface to four calls that a concrete sink has to supply. A call without a
 * context is repeated with a null one, and a format call is turned into text and passed to the
 * plain form of the same level. For example, WarnFormat with "{0} steps" and 3 adds the null
 * context, builds "3 steps" and ends in the derived class's Warn.
 */
#pragma once
// A sink written as four operations (level, context, name, message); the other
// forms call them, formatting the Format forms' text first.
#include "Vesk/Logging/ILogger.hpp"

namespace Vesk::Logging::Loggers {

// A derived class that overrides the three-argument Debug hides the two-argument one inherited
// here, so it needs a using declaration for each level name to keep both callable.
class AbstractLogger : public ILogger {
public:
    void Debug(std::string_view fullName, std::string_view message) override { Debug(nullptr, fullName, message); }
    void Info(std::string_view fullName, std::string_view message) override { Info(nullptr, fullName, message); }
    void Warn(std::string_view fullName, std::string_view message) override { Warn(nullptr, fullName, message); }
    void Error(std::string_view fullName, std::string_view message) override { Error(nullptr, fullName, message); }

    void DebugFormat(std::string_view fullName, std::string_view format, FormatArgs args) override {
        DebugFormat(nullptr, fullName, format, args);
    }
    void DebugFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                     FormatArgs args) override {
        // The formatted text is a temporary that ends with this statement, so a sink that keeps
        // the message must copy it.
        Debug(context, fullName, Runtime::FormatList(format, args));
    }
    void InfoFormat(std::string_view fullName, std::string_view format, FormatArgs args) override {
        InfoFormat(nullptr, fullName, format, args);
    }
    void InfoFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                    FormatArgs args) override {
        Info(context, fullName, Runtime::FormatList(format, args));
    }
    void WarnFormat(std::string_view fullName, std::string_view format, FormatArgs args) override {
        WarnFormat(nullptr, fullName, format, args);
    }
    void WarnFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                    FormatArgs args) override {
        Warn(context, fullName, Runtime::FormatList(format, args));
    }
    void ErrorFormat(std::string_view fullName, std::string_view format, FormatArgs args) override {
        ErrorFormat(nullptr, fullName, format, args);
    }
    void ErrorFormat(const Engine::Object* context, std::string_view fullName, std::string_view format,
                     FormatArgs args) override {
        Error(context, fullName, Runtime::FormatList(format, args));
    }

    // Context can be null here, because the shorter forms above pass nullptr.
    void Debug(const Engine::Object* context, std::string_view fullName, std::string_view message) override = 0;
    void Info(const Engine::Object* context, std::string_view fullName, std::string_view message) override = 0;
    void Warn(const Engine::Object* context, std::string_view fullName, std::string_view message) override = 0;
    void Error(const Engine::Object* context, std::string_view fullName, std::string_view message) override = 0;
};

}  // namespace Vesk::Logging::Loggers
