#pragma once
// The crash reporter's configuration over one CrashAnalyticsConfiguration asset and the
// engine's application facts.
#include <memory>

#include "Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp"
#include "Vesk/CrashAnalytics/Configuration/ICrashReporterConfiguration.hpp"

namespace Vesk::CrashAnalytics {

class CrashReporterConfigurationImpl final : public ICrashReporterConfiguration {
public:
    static constexpr const char* DefaultWorkingDirectory = "crashReporter";
    static constexpr const char* Arm64Suffix = "arm64";

    // The skip rules are compiled now (a bad pattern throws ArgumentException).
    explicit CrashReporterConfigurationImpl(std::shared_ptr<const CrashAnalyticsConfiguration> configuration);

    // The engine's product name and version text.
    std::string AppName() const override;
    std::string AppVersion() const override;
    // The platform's build id; with AppendArchToBuildId, "arm64" is appended in a 64-bit
    // process on a processor whose type names ARM64 (any case).
    std::string BuildVersion() const override;
    std::string EnvironmentName() const override { return configuration_->Environment; }
    // The configured folder, or "crashReporter" when it is empty.
    std::string WorkingDirectory() const override;
    CrashCriteria GetCrashCriteria() const override { return configuration_->crashCriteria; }
    bool EnableZombieReporting() const override { return configuration_->EnableZombieModeReporting; }
    // True exactly when there is no mirror client.
    bool EnableNativeCrashReporting() const override { return configuration_->mirrorConfiguration == nullptr; }
    bool DoNotExitEditorPlayModeOnErrors() const override { return configuration_->DoNotExitEditorPlayModeOnErrors; }
    std::shared_ptr<const ISkipReportUtil> GetSkipReportUtil() const override { return skipReportUtil_; }

private:
    std::shared_ptr<const CrashAnalyticsConfiguration> configuration_;
    std::shared_ptr<const ISkipReportUtil> skipReportUtil_;
};

}  // namespace Vesk::CrashAnalytics
