#pragma once
// Writes to the engine's log with the logger's name as the entry's tag
// ("Shop.Basket: message") and the context passed on.
#include "Vesk/Logging/Loggers/AbstractLogger.hpp"

namespace Vesk::Logging::Loggers {

class EngineLogger final : public AbstractLogger {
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
