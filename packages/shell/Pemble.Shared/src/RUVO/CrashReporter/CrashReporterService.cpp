/*
 * Forwards crash reporting calls to an analytics client that must not be null, adding only the
 * batch size for a sync.
 */
#include "Pemble/Shared/RUVO/CrashReporter/CrashReporterService.hpp"

#include <Runtime/Exceptions.hpp>

namespace Vesk::Pemble::Shared {

CrashReporterService::CrashReporterService(std::shared_ptr<::Vesk::CrashAnalytics::ICrashAnalyticsClient> crashReporter)
    : crashReporter(std::move(crashReporter)) {
    // The parameter has the member's name and is already moved from, so the bare name would be
    // null here every time; the check has to go through this.
    if (!this->crashReporter) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "crashReporter");
    }
}

void CrashReporterService::LogBreadcrumb(const std::string& message) {
    crashReporter->LogBreadcrumb(message);
}

std::int32_t CrashReporterService::GetUnsyncedCrashReportsCounts() {
    return crashReporter->UnsyncedCrashReportsCount();
}

void CrashReporterService::SendMessage(const std::string& message) {
    crashReporter->SendMessage(message);
}

void CrashReporterService::Sync(std::function<void(bool)> onCompleted) {
    // The batch size is fixed by this class, so callers cannot choose it.
    crashReporter->Sync(std::move(onCompleted), numberOfReportsToSyncInOneBatch);
}

void CrashReporterService::SetCrashCriteria(::Vesk::CrashAnalytics::CrashCriteria criteria) {
    crashReporter->SetCrashCriteria(criteria);
}

void CrashReporterService::SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) {
    crashReporter->SetMirrorCrashReportAttribute(name, value);
}

}  // namespace Vesk::Pemble::Shared
