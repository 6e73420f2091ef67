#pragma once
// A logger whose block is made here instead of by libruvo-logger: its state is empty and
// its entries are managed functions. log and logf write each line at or above the level
// given at construction to the engine log as "[{module}][{level}] {message}";
// get_log_level answers that level. Nothing in the system constructs it.
#include <memory>

#include "Vesk/RUVO/Logger/API/Logger.hpp"

namespace Vesk::RUVO::Logger::API::Experimental {

class EngineLogger : public Logger {
public:
    explicit EngineLogger(Data::LoggerLevel level);
    ~EngineLogger() override;

protected:
    void ReleaseUnmanagedResources() override;

private:
    Data::LoggerLevel level_;
    std::unique_ptr<LoggerModule> block_;
};

}  // namespace Vesk::RUVO::Logger::API::Experimental
