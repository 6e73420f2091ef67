#pragma once
// What the crash reporter reads of its configuration, once, when it is made.
#include <memory>
#include <string>

#include "Vesk/CrashAnalytics/Configuration/SkipReportUtil.hpp"
#include "Vesk/CrashAnalytics/CrashCriteria.hpp"

namespace Vesk::CrashAnalytics {

class ICrashReporterConfiguration {
public:
    virtual ~ICrashReporterConfiguration() = default;

    virtual std::string AppName() const = 0;
    // Must be three dot-separated runs of digits ("10.20.30").
    virtual std::string AppVersion() const = 0;
    virtual std::string BuildVersion() const = 0;
    virtual std::string EnvironmentName() const = 0;
    // Folder under the persistent data path that holds "reports".
    virtual std::string WorkingDirectory() const = 0;
    virtual CrashCriteria GetCrashCriteria() const = 0;
    virtual bool EnableZombieReporting() const = 0;
    // Whether the native writer installs its own signal handlers.
    virtual bool EnableNativeCrashReporting() const = 0;
    virtual bool DoNotExitEditorPlayModeOnErrors() const = 0;
    virtual std::shared_ptr<const ISkipReportUtil> GetSkipReportUtil() const = 0;
};

}  // namespace Vesk::CrashAnalytics
