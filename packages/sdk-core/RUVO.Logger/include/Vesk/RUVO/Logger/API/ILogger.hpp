/*
 * Abstract logging contract: callers pass a line with its source position, level and module name,
 * and read back the level in force, without seeing the C block that does the work.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "Vesk/RUVO/Logger/Data/LoggerLevel.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"

namespace Vesk::RUVO::Logger::API {

class ILogger : public virtual ModuleApiBase::IRuvoModule {
public:
    // Texts cross as UTF-8; an absent text is a null pointer.
    virtual void Log(const std::optional<std::string>& filename, std::int32_t line, Data::LoggerLevel level,
                     const std::optional<std::string>& moduleName, const std::optional<std::string>& message) = 0;
    // Takes the message as one text, as Log does; there is no argument list to fill placeholders
    // from.
    virtual void Logf(const std::optional<std::string>& filename, std::int32_t line, Data::LoggerLevel level,
                      const std::optional<std::string>& moduleName, const std::optional<std::string>& message) = 0;
    virtual Data::LoggerLevel GetLogLevel() = 0;
};

}  // namespace Vesk::RUVO::Logger::API
