#pragma once
// The crash-analytics configuration asset, handed out by type by the configuration
// provider. In a configuration list:
//
//   { "type": "CrashAnalyticsConfiguration", "Environment": "Development",
//     "DefaultBuildId": "1042", "CrashCriteria": 4, "EnableConsoleCommands": true,
//     "SkipCrashConfigurations": { "crashConfigs": [ { "errorRegex": "^Shader", "doNotReport": true } ] } }
#include <filesystem>
#include <memory>
#include <string>

#include <Vesk/EnvironmentConfigurator/Core/BaseGameConfig.hpp>

#include "Vesk/CrashAnalytics/Configuration/IMirrorClient.hpp"
#include "Vesk/CrashAnalytics/Configuration/SkipReportUtil.hpp"
#include "Vesk/CrashAnalytics/CrashCriteria.hpp"

namespace Vesk::CrashAnalytics {

class CrashAnalyticsConfiguration final : public EnvironmentConfigurator::Core::BaseGameConfig {
public:
    static constexpr const char* CatalogTypeName = "CrashAnalyticsConfiguration";

    // Build id on desktop platforms, on Android and on iOS.
    std::string DefaultBuildId;
    std::string AndroidBuildId;
    std::string IosBuildId;
    // Folder under the persistent data path that holds "reports"; empty: "crashReporter".
    std::string WorkingDirectory;
    CrashCriteria crashCriteria = CrashCriteria::EXCEPTIONS;
    // Keep running and reporting after the first crash.
    bool EnableZombieModeReporting = false;
    // Appends "arm64" to the build id on 64-bit ARM.
    bool AppendArchToBuildId = false;
    // Null: no mirror client, and the native crash writer installs its own handlers.
    std::shared_ptr<MirrorConfiguration> mirrorConfiguration;
    bool EnableConsoleCommands = false;
    // Read by no running code; kept so assets round-trip.
    bool IncludeRUVOAndroidSymbolsUpload = false;
    bool DoNotExitEditorPlayModeOnErrors = false;
    std::shared_ptr<const SkipCrashConfigurations> skipCrashConfigurations;

    // Reads the members present; "CrashCriteria" must be a whole number from 0 to 7, and
    // every skip rule an object with a text "errorRegex". A wrong member throws
    // FormatException naming it.
    void ReadJson(const nlohmann::json& fields) override;

    // The asset in a JSON file. A file that is missing, unreadable or wrong is logged as an
    // error naming the file and the field, and the defaults stand in: crash capture still runs.
    static std::shared_ptr<CrashAnalyticsConfiguration> Load(const std::filesystem::path& file);

    // Registers the type with the configuration catalogue.
    static void RegisterConfigurationType();
};

}  // namespace Vesk::CrashAnalytics

RUNTIME_TYPE_NAME(Vesk::CrashAnalytics::CrashAnalyticsConfiguration, "Vesk.CrashAnalytics.CrashAnalyticsConfiguration");
