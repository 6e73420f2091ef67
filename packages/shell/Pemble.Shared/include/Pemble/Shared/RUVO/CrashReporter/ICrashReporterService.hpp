#pragma once
// The shell's face of the crash-analytics client.
#include <cstdint>
#include <functional>
#include <string>

#include "Pemble/Shared/RUVO/CrashReporter/ILogBreadcrumb.hpp"
#include "Vesk/CrashAnalytics/CrashCriteria.hpp"

namespace Vesk::Pemble::Shared {

class ICrashReporterService : public ILogBreadcrumb {
public:
    // Stored crash reports not yet uploaded.
    virtual std::int32_t GetUnsyncedCrashReportsCounts() = 0;
    virtual void SendMessage(const std::string& message) = 0;
    // Uploads stored reports; onCompleted receives the upload's success.
    virtual void Sync(std::function<void(bool)> onCompleted) = 0;
    // What counts as a crash.
    virtual void SetCrashCriteria(::Vesk::CrashAnalytics::CrashCriteria criteria) = 0;
    virtual void SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) = 0;
};

}  // namespace Vesk::Pemble::Shared
