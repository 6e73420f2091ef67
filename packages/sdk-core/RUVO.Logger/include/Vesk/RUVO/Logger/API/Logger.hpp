#pragma once
// The logger module. Nearly every other module takes its instance at creation.
// Construction loads libruvo-logger and throws "Unable to instantiate Logger Module."
// when the library returns no instance; calls after Dispose throw ObjectDisposedException.
#include "Vesk/RUVO/Logger/API/ILogger.hpp"
#include "Vesk/RUVO/Logger/Native/NativeRuvo.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace Vesk::RUVO::Logger::API {

using LoggerLogDelegate = decltype(LoggerApi::log);
using LoggerLogfDelegate = decltype(LoggerApi::logf);
using LoggerGetLogLevelDelegate = decltype(LoggerApi::get_log_level);

class Logger : public ModuleApiBase::RuvoModule, public ILogger {
public:
    explicit Logger(Data::LoggerLevel level);
    ~Logger() override = default;

    void Log(const std::optional<std::string>& filename, std::int32_t line, Data::LoggerLevel level,
             const std::optional<std::string>& moduleName, const std::optional<std::string>& message) override;
    void Logf(const std::optional<std::string>& filename, std::int32_t line, Data::LoggerLevel level,
              const std::optional<std::string>& moduleName, const std::optional<std::string>& message) override;
    Data::LoggerLevel GetLogLevel() override;

protected:
    // For a logger whose block is made here (the experimental engine logger).
    struct NoNativeInstance {};
    explicit Logger(NoNativeInstance) {}
    void AdoptBlock(const LoggerModule& block, std::intptr_t instance);
    void ReleaseUnmanagedResources() override;

private:
    Native::NativeRuvo native_;
    LoggerModule nativeInstance_{};
    LoggerLogDelegate logDelegate_ = nullptr;
    LoggerLogfDelegate logfDelegate_ = nullptr;
    LoggerGetLogLevelDelegate getLogLevelDelegate_ = nullptr;
};

}  // namespace Vesk::RUVO::Logger::API
