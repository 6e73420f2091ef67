#pragma once
// The client without capture, outside report client or SDK crash reporter: it keeps the
// criteria, stores no reports and cannot upload.
#include "Vesk/CrashAnalytics/ICrashAnalyticsClient.hpp"

namespace Vesk::CrashAnalytics {

class NullCrashAnalyticsClient final : public ICrashAnalyticsClient {
public:
    static constexpr const char* SendMessageUnsupported =
        "Unable to send message, currently only supported through Mirror.";

    void LogBreadcrumb(const std::string&) override {}
    std::int32_t UnsyncedCrashReportsCount() const override { return 0; }
    // Logs the warning SendMessageUnsupported: there is no outside report client.
    void SendMessage(const std::string& message) override;
    void SetMirrorCrashReportAttribute(const std::string&, const std::string&) override {}
    // Calls onCompleted with false at once: there is no SDK crash reporter to upload through.
    void Sync(std::function<void(bool)> onCompleted, std::int32_t batchSize) override;

    CrashCriteria GetCrashCriteria() const override { return criteria_; }
    void SetCrashCriteria(CrashCriteria criteria) override { criteria_ = criteria; }

private:
    CrashCriteria criteria_ = CrashCriteria::EXCEPTIONS;
};

}  // namespace Vesk::CrashAnalytics
