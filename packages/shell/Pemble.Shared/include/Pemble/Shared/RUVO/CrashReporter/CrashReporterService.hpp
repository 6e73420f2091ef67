/*
 * Adapts the crash-analytics client to the shell's own interface, so a caller that only leaves
 * breadcrumbs can hold the service as its ILogBreadcrumb base. The client is shared with whoever
 * else holds it; the service's only other member is a fixed batch size.
 */
#pragma once
// Forwards every operation to the crash-analytics client; uploads at most five stored
// reports per synchronisation.
#include <memory>

#include "Pemble/Shared/RUVO/CrashReporter/ICrashReporterService.hpp"
#include "Vesk/CrashAnalytics/ICrashAnalyticsClient.hpp"

namespace Vesk::Pemble::Shared {

class CrashReporterService final : public ICrashReporterService {
public:
    static constexpr std::int32_t ReportsToSyncInOneBatch = 5;

    // Throws ArgumentNullException without a client.
    explicit CrashReporterService(std::shared_ptr<::Vesk::CrashAnalytics::ICrashAnalyticsClient> crashReporter);

    void LogBreadcrumb(const std::string& message) override;
    std::int32_t GetUnsyncedCrashReportsCounts() override;
    void SendMessage(const std::string& message) override;
    // The cap holds per call: with 12 stored reports, emptying the store takes at least three
    // calls (5, 5, 2).
    void Sync(std::function<void(bool)> onCompleted) override;
    void SetCrashCriteria(::Vesk::CrashAnalytics::CrashCriteria criteria) override;
    void SetMirrorCrashReportAttribute(const std::string& name, const std::string& value) override;

private:
    std::shared_ptr<::Vesk::CrashAnalytics::ICrashAnalyticsClient> crashReporter;
    // Being const, this member rules out assigning one service to another.
    const std::int32_t numberOfReportsToSyncInOneBatch = ReportsToSyncInOneBatch;
};

}  // namespace Vesk::Pemble::Shared
