#pragma once
// One line per message on standard output: "[WARN] Boot: late". Context is ignored.
#include "Vesk/Logging/Loggers/AbstractLogger.hpp"

namespace Vesk::Logging::Loggers {

class ConsoleLogger final : public AbstractLogger {
public:
    using AbstractLogger::Debug;
    using AbstractLogger::Error;
    using AbstractLogger::Info;
    using AbstractLogger::Warn;
    void Debug(const Engine::Object* context, std::string_view fullName, std::string_view message) override;
    void Info(const Engine::Object* context, std::string_view fullName, std::string_view message) override;
    void Warn(const Engine::Object* context, std::string_view fullName, std::string_view message) override;
    void Error(const Engine::Object* context, std::string_view fullName, std::string_view message) override;
};

}  // namespace Vesk::Logging::Loggers
