#pragma once
// A logging facade whose operations leave crash-report breadcrumbs. The operations exist
// in every build; call them through the macros below, which compile a call (and the
// evaluation of its arguments) only in builds that enable it:
//   breadcrumbs:  BREADCRUMB_ENABLED or DEVELOPMENT_BUILD
//   assertions:   ENGINE_ASSERTIONS
//   log:          DEVELOPMENT_BUILD, VESK_RELEASE_BUILD_MIN_LOGLEVEL_DEBUG or _INFO
//   warnings:     as log, or VESK_RELEASE_BUILD_MIN_LOGLEVEL_WARNING
//   errors:       as warnings, or VESK_RELEASE_BUILD_MIN_LOGLEVEL_ERROR
// Only the breadcrumb operations do anything: they pass the message's text to the sink.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "Pemble/Shared/RUVO/CrashReporter/ILogBreadcrumb.hpp"

namespace Engine {
class Object;
}

namespace Vesk::Pemble::Shared {

class DebugTools {
public:
    static void SetBreadcrumbLog(std::shared_ptr<ILogBreadcrumb> sink);
    // Forgets the sink.
    static void Reset();

    static void LogBreadcrumb(std::string_view message);
    // Any other message goes by its text form.
    template <typename T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void LogBreadcrumb(const T& message) {
        LogBreadcrumb(std::string_view(fmt::format("{}", message)));
    }

    // The context is not used, and no log line is written.
    template <typename T>
    static void LogWithBreadcrumb(const T& message, const Engine::Object* = nullptr) {
        LogBreadcrumb(message);
    }
    template <typename T>
    static void WarningWithBreadcrumb(const T& message, const Engine::Object* = nullptr) {
        LogBreadcrumb(message);
    }
    template <typename T>
    static void ErrorWithBreadcrumb(const T& message, const Engine::Object* = nullptr) {
        LogBreadcrumb(message);
    }

    template <typename... A>
    static void Assert(A&&...) {}
    template <typename... A>
    static void Log(A&&...) {}
    template <typename... A>
    static void LogFormat(A&&...) {}
    template <typename... A>
    static void LogWarning(A&&...) {}
    template <typename... A>
    static void LogError(A&&...) {}
    template <typename... A>
    static void LogErrorFormat(A&&...) {}

private:
    static std::shared_ptr<ILogBreadcrumb>& BreadcrumbLog();
};

}  // namespace Vesk::Pemble::Shared

#if defined(BREADCRUMB_ENABLED) || defined(DEVELOPMENT_BUILD)
#define VESK_DEBUGTOOLS_BREADCRUMBS 1
#endif
#if defined(DEVELOPMENT_BUILD) || defined(VESK_RELEASE_BUILD_MIN_LOGLEVEL_DEBUG) || \
    defined(VESK_RELEASE_BUILD_MIN_LOGLEVEL_INFO)
#define VESK_DEBUGTOOLS_LOG 1
#endif
#if defined(VESK_DEBUGTOOLS_LOG) || defined(VESK_RELEASE_BUILD_MIN_LOGLEVEL_WARNING)
#define VESK_DEBUGTOOLS_WARNING 1
#endif
#if defined(VESK_DEBUGTOOLS_WARNING) || defined(VESK_RELEASE_BUILD_MIN_LOGLEVEL_ERROR)
#define VESK_DEBUGTOOLS_ERROR 1
#endif

#ifdef VESK_DEBUGTOOLS_BREADCRUMBS
#define DEBUGTOOLS_SET_BREADCRUMB_LOG(...) ::Vesk::Pemble::Shared::DebugTools::SetBreadcrumbLog(__VA_ARGS__)
#define DEBUGTOOLS_RESET() ::Vesk::Pemble::Shared::DebugTools::Reset()
#define DEBUGTOOLS_LOG_BREADCRUMB(...) ::Vesk::Pemble::Shared::DebugTools::LogBreadcrumb(__VA_ARGS__)
#define DEBUGTOOLS_LOG_WITH_BREADCRUMB(...) ::Vesk::Pemble::Shared::DebugTools::LogWithBreadcrumb(__VA_ARGS__)
#define DEBUGTOOLS_WARNING_WITH_BREADCRUMB(...) \
    ::Vesk::Pemble::Shared::DebugTools::WarningWithBreadcrumb(__VA_ARGS__)
#define DEBUGTOOLS_ERROR_WITH_BREADCRUMB(...) ::Vesk::Pemble::Shared::DebugTools::ErrorWithBreadcrumb(__VA_ARGS__)
#else
#define DEBUGTOOLS_SET_BREADCRUMB_LOG(...) ((void)0)
#define DEBUGTOOLS_RESET() ((void)0)
#define DEBUGTOOLS_LOG_BREADCRUMB(...) ((void)0)
#define DEBUGTOOLS_LOG_WITH_BREADCRUMB(...) ((void)0)
#define DEBUGTOOLS_WARNING_WITH_BREADCRUMB(...) ((void)0)
#define DEBUGTOOLS_ERROR_WITH_BREADCRUMB(...) ((void)0)
#endif

#ifdef ENGINE_ASSERTIONS
#define DEBUGTOOLS_ASSERT(...) ::Vesk::Pemble::Shared::DebugTools::Assert(__VA_ARGS__)
#else
#define DEBUGTOOLS_ASSERT(...) ((void)0)
#endif

#ifdef VESK_DEBUGTOOLS_LOG
#define DEBUGTOOLS_LOG(...) ::Vesk::Pemble::Shared::DebugTools::Log(__VA_ARGS__)
#define DEBUGTOOLS_LOG_FORMAT(...) ::Vesk::Pemble::Shared::DebugTools::LogFormat(__VA_ARGS__)
#else
#define DEBUGTOOLS_LOG(...) ((void)0)
#define DEBUGTOOLS_LOG_FORMAT(...) ((void)0)
#endif

#ifdef VESK_DEBUGTOOLS_WARNING
#define DEBUGTOOLS_LOG_WARNING(...) ::Vesk::Pemble::Shared::DebugTools::LogWarning(__VA_ARGS__)
#else
#define DEBUGTOOLS_LOG_WARNING(...) ((void)0)
#endif

#ifdef VESK_DEBUGTOOLS_ERROR
#define DEBUGTOOLS_LOG_ERROR(...) ::Vesk::Pemble::Shared::DebugTools::LogError(__VA_ARGS__)
#define DEBUGTOOLS_LOG_ERROR_FORMAT(...) ::Vesk::Pemble::Shared::DebugTools::LogErrorFormat(__VA_ARGS__)
#else
#define DEBUGTOOLS_LOG_ERROR(...) ((void)0)
#define DEBUGTOOLS_LOG_ERROR_FORMAT(...) ((void)0)
#endif
