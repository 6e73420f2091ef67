/*
 * Defines an interface for crash reporting calls and an implementation that discards its input, so
 * callers can run with no reporter behind them.
 */
#pragma once
#include <functional>
#include <string>

namespace Vesk::Shared::Shared {

class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void LogBreadcrumb(const std::string& message) = 0;
    virtual void SendMessage(const std::string& message) = 0;
    virtual bool SendCrashData() = 0;
    virtual void SetAttribute(const std::string& key, const std::string& value) = 0;
};

}  // namespace Vesk::Shared::Shared

namespace Vesk::Shared::Common::CrashReporterNs {

// Accepts everything and reports every send as done.
class NoopCrashReporter final : public Shared::ICrashReporter {
public:
    void LogBreadcrumb(const std::string& /*message*/) override {}
    void SendMessage(const std::string& /*message*/) override {}
    // True although nothing is sent, so a caller that checks the result takes its success path.
    bool SendCrashData() override { return true; }
    void SetAttribute(const std::string& /*key*/, const std::string& /*value*/) override {}
    // Not in the interface, so callable only through the concrete type; the hook is neither kept
    // nor invoked.
    void SetCrashHook(const std::function<void(const std::string&)>& /*hook*/) {}
};

}  // namespace Vesk::Shared::Common::CrashReporterNs
