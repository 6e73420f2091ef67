/*
 * Supplies the crash reporter with the app name, version, build id and working directory. The
 * first two are read from the engine on each call, the others come from the configuration given at
 * construction. That configuration must not be null, because the getters dereference it without a
 * check of their own. Its skip rules are handed to a SkipReportUtil once, in the constructor.
 */
#include "Vesk/CrashAnalytics/Configuration/CrashReporterConfigurationImpl.hpp"

#include <Engine/Application.hpp>
#include <Engine/SystemInfo.hpp>
#include <Runtime/Exceptions.hpp>

#include <algorithm>
#include <cctype>

namespace Vesk::CrashAnalytics {

namespace {

// The lambda takes unsigned char because std::toupper has undefined behaviour for negative values,
// which a plain char above 127 can become.
std::string ToUpperInvariant(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](const unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

CrashReporterConfigurationImpl::CrashReporterConfigurationImpl(
    std::shared_ptr<const CrashAnalyticsConfiguration> configuration)
    : configuration_(std::move(configuration)) {
    // Tests the member, since the parameter has already been moved from and is null by now.
    if (configuration_ == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "configuration");
    }
    skipReportUtil_ = std::make_shared<SkipReportUtil>(configuration_->skipCrashConfigurations);
}

std::string CrashReporterConfigurationImpl::AppName() const { return Engine::Application::productName(); }

std::string CrashReporterConfigurationImpl::AppVersion() const { return Engine::Application::version(); }

std::string CrashReporterConfigurationImpl::BuildVersion() const {
    std::string buildId = Engine::Application::platform() == Engine::RuntimePlatform::Android
                              ? configuration_->AndroidBuildId
                              : configuration_->DefaultBuildId;
    const Engine::SystemInfoValues& system = Engine::SystemInfo::Values();
    // With the flag set on a 64-bit device, a processorType of "Arm64 x" is compared as "ARM64 X"
    // and matches, so build id "77" becomes "77" followed by Arm64Suffix.
    if (configuration_->AppendArchToBuildId && system.is64Bit &&
        ToUpperInvariant(system.processorType).find("ARM64") != std::string::npos) {
        buildId += Arm64Suffix;
    }
    return buildId;
}

std::string CrashReporterConfigurationImpl::WorkingDirectory() const {
    return configuration_->WorkingDirectory.empty() ? std::string(DefaultWorkingDirectory)
                                                    : configuration_->WorkingDirectory;
}

}  // namespace Vesk::CrashAnalytics
