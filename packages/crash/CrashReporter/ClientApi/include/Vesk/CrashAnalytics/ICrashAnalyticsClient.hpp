#pragma once
// What the application shell uses of the crash-analytics client: breadcrumbs, messages,
// report attributes, crash criteria, the count of stored reports and their upload.
#include <cstdint>
#include <functional>
#include <string>

#include "Vesk/CrashAnalytics/CrashCriteria.hpp"

namespace Vesk::CrashAnalytics {

class ICrashAnalyticsClient {
public:
    virtual ~ICrashAnalyticsClient() = default;

    // Records a breadcrumb text with the crash data.
    virtual void LogBreadcrumb(const std::string& message) = 0;
    // Stored crash reports not yet uploaded.
    virtual std::int32_t UnsyncedCrashReportsCount() const = 0;
    virtual void SendMessage(const std::string& message) = 0;
    // Sets the report attribute "vesk." + name on the outside report client, when there is one.
    virtual void SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) = 0;
    // Uploads up to batchSize stored reports, the latest first, then calls onCompleted with
    // true; calls it at once with false when reports cannot be uploaded.
    virtual void Sync(std::function<void(bool)> onCompleted, std::int32_t batchSize) = 0;

    virtual CrashCriteria GetCrashCriteria() const = 0;
    virtual void SetCrashCriteria(CrashCriteria criteria) = 0;
};

}  // namespace Vesk::CrashAnalytics
