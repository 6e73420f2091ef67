#pragma once
// The level operations of any logger, Debug to Critical. Each hands the logger's tag,
// the level, the message, the exception and the context to the logger's writer, or,
// when it has none, to the global context's ILogWriter service (which fails as
// GlobalContext does when no context is set).
#include <any>
#include <exception>
#include <string_view>

#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/Logging/Logger.hpp"

namespace Vesk::Shared::Common {

namespace Detail {

inline void WriteLog(const ILogger& logger, const Logging::LoggingLevel level, const std::string_view message,
                     const std::exception_ptr& exception, const std::any& context) {
    const std::shared_ptr<Logging::ILogWriter>& own = logger.LogWriter();
    const std::shared_ptr<Logging::ILogWriter> writer = own ? own : GlobalContext::GetService<Logging::ILogWriter>();
    writer->Log(logger.Tag(), level, message, exception, context);
}

}  // namespace Detail

inline void Debug(const ILogger& logger, const std::string_view message, const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Debug, message, nullptr, context);
}
inline void Info(const ILogger& logger, const std::string_view message, const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Information, message, nullptr, context);
}
inline void Warning(const ILogger& logger, const std::string_view message, const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Warning, message, nullptr, context);
}
inline void Error(const ILogger& logger, const std::string_view message, const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Error, message, nullptr, context);
}
inline void Error(const ILogger& logger, const std::exception_ptr& exception, const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Error, {}, exception, context);
}
inline void Error(const ILogger& logger, const std::string_view message, const std::exception_ptr& exception,
                  const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Error, message, exception, context);
}
inline void Critical(const ILogger& logger, const std::string_view message, const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Critical, message, nullptr, context);
}
inline void Critical(const ILogger& logger, const std::exception_ptr& exception, const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Critical, {}, exception, context);
}
inline void Critical(const ILogger& logger, const std::string_view message, const std::exception_ptr& exception,
                     const std::any& context = {}) {
    Detail::WriteLog(logger, Logging::LoggingLevel::Critical, message, exception, context);
}

// A logger with no tag writing through the context's ILogWriter service.
inline Logger<> GetLogger(IContext& context) {
    return Logger<>(Logging::Tag::Default(), context.GetService<Logging::ILogWriter>());
}
// The same, tagged with T's short type name.
template <typename T>
Logger<> GetLogger(IContext& context) {
    return Logger<T>(context.GetService<Logging::ILogWriter>());
}

}  // namespace Vesk::Shared::Common
