#include "Vesk/RUVO/Logger/API/Logger.hpp"

#include <string>

#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"

namespace Vesk::RUVO::Logger::API {

namespace {

const char* CText(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

}  // namespace

Logger::Logger(const Data::LoggerLevel level) : native_(Native::NativeRuvo::Load()) {
    LoggerModule* const instance = native_.Instantiate(static_cast<::LoggerLevel>(level));
    const auto block = ModuleApiBase::Marshaling::IntPtrExtensions::AsStruct<LoggerModule>(
        ModuleApiBase::Marshaling::ToAddress(instance));
    if (!block) {
        ModuleApiBase::ThrowUnableToInstantiate("Logger");
    }
    AdoptBlock(*block, ModuleApiBase::Marshaling::ToAddress(instance));
}

void Logger::AdoptBlock(const LoggerModule& block, const std::intptr_t instance) {
    SetNativeInstancePtr(instance, native_.library);
    nativeInstance_ = block;
    logDelegate_ = nativeInstance_.api.log;
    logfDelegate_ = nativeInstance_.api.logf;
    getLogLevelDelegate_ = nativeInstance_.api.get_log_level;
}

void Logger::Log(const std::optional<std::string>& filename, const std::int32_t line, const Data::LoggerLevel level,
                 const std::optional<std::string>& moduleName, const std::optional<std::string>& message) {
    ThrowIfDisposed("Logger");
    logDelegate_(nativeInstance_.state, CText(filename), line, static_cast<::LoggerLevel>(level), CText(moduleName),
                 CText(message));
}

void Logger::Logf(const std::optional<std::string>& filename, const std::int32_t line, const Data::LoggerLevel level,
                  const std::optional<std::string>& moduleName, const std::optional<std::string>& message) {
    ThrowIfDisposed("Logger");
    logfDelegate_(nativeInstance_.state, CText(filename), line, static_cast<::LoggerLevel>(level), CText(moduleName),
                  CText(message));
}

Data::LoggerLevel Logger::GetLogLevel() {
    ThrowIfDisposed("Logger");
    return static_cast<Data::LoggerLevel>(getLogLevelDelegate_(nativeInstance_.state));
}

void Logger::ReleaseUnmanagedResources() {
    if (native_.Free != nullptr) {
        native_.Free(reinterpret_cast<LoggerModule*>(NativeInstancePtr()));
    }
}

}  // namespace Vesk::RUVO::Logger::API
