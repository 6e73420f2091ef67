#pragma once
#include "Pemble/Shared/RUVO/CrashReporter/ICrashReporterService.hpp"

namespace Vesk::Pemble::Shared {

// Stands in for the crash-reporter service in runs without the SDK: no reports, and a
// synchronisation that succeeds at once.
class MockCrashReporterService final : public ICrashReporterService {
public:
    void LogBreadcrumb(const std::string&) override {}
    std::int32_t GetUnsyncedCrashReportsCounts() override { return 0; }
    void SendMessage(const std::string&) override {}
    void Sync(std::function<void(bool)> onCompleted) override {
        if (onCompleted) {
            onCompleted(true);
        }
    }
    void SetCrashCriteria(::Vesk::CrashAnalytics::CrashCriteria) override {}
    void SetMirrorCrashReportAttribute(const std::string&, const std::string&) override {}
};

}  // namespace Vesk::Pemble::Shared
