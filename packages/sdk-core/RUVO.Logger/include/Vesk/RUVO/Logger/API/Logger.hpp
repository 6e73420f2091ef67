#pragma once
// The logger module. Nearly every other module takes its instance at creation.
// Construction loads libruvo-logger and throws "Unable to instantiate Logger Module."
// when the library returns no instance; calls after Dispose throw ObjectDisposedException.
//
// The logger loads its library itself instead of through the binding base: a derived
// logger (the experimental engine logger) makes its block here, with no library at all.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Vesk/RUVO/Logger/API/ILogger.hpp"
#include "Vesk/RUVO/ModuleApiBase/ModuleType.hpp"
#include "Vesk/RUVO/ModuleApiBase/Native/NativeLibrary.hpp"
#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

struct LoggerModule;

namespace Vesk::RUVO::Logger::API {

struct LoggerDescriptor {
    using Block = ::LoggerModule;
    static constexpr std::string_view ModuleName = "Logger";
    static constexpr const char* LibraryName = "libruvo-logger";
    static constexpr const char* InstantiateSymbol = "ruvo_logger_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_logger_free";
    static constexpr std::array<ModuleApiBase::ModuleType, 0> Dependencies{};
};

class Logger : public ModuleApiBase::RuvoModule, public ILogger {
public:
    using Descriptor = LoggerDescriptor;

    explicit Logger(Data::LoggerLevel level);

    void Log(const std::optional<std::string>& filename, std::int32_t line, Data::LoggerLevel level,
             const std::optional<std::string>& moduleName,
             const std::optional<std::string>& message) override;
    void Logf(const std::optional<std::string>& filename, std::int32_t line, Data::LoggerLevel level,
              const std::optional<std::string>& moduleName,
              const std::optional<std::string>& message) override;
    Data::LoggerLevel GetLogLevel() override;

protected:
    // For a logger whose block is made here (the experimental engine logger).
    struct NoNativeInstance {};
    explicit Logger(NoNativeInstance) {}
    // The block whose table the operations call, at `instance`; it lives until Dispose.
    void AdoptBlock(const LoggerModule& block, std::intptr_t instance);
    void ReleaseUnmanagedResources() override;

private:
    std::shared_ptr<ModuleApiBase::Native::NativeLibrary> library_;
    void (*free_)(LoggerModule*) = nullptr;
    const LoggerModule* block_ = nullptr;
};

}  // namespace Vesk::RUVO::Logger::API
