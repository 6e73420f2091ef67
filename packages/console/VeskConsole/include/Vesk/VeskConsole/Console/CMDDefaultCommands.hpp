#pragma once
// The console's own commands and widgets, declared on static members so they register
// without an owner object (group "VeskConsole").
#include <optional>
#include <string>

#include "Runtime/TypeName.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vesk::VeskConsole {

// The build's identification, as a build step would fill it in; the device panel and the
// remote console show it. Absent names are filled from the application when answered.
struct BuildInfo {
    std::optional<std::string> game_name;
    std::optional<std::string> game_version;
    std::string commit_hash = "COMMIT_HASH";
    std::string build_name = "BUILD_NAME";
    std::string build_id = "BUILD_ID";
    // The five members by name, an absent name as null.
    std::string ToJson() const;
};

class CMDDefaultCommands {
public:
    static constexpr const char* DefaultCommandsGroupPath = "VeskConsole";
    static bool AutoRefreshWidgets;

    // Device facts answered to automation tools and the remote page.
    struct DeviceInfo {
        DeviceInfo();
        std::string deviceName, deviceModel, deviceType, operatingSystem, systemMemorySize, graphicsMemorySize,
            processorCount, processorFrequency, graphicsDeviceType, graphicsDeviceName;
        std::string manufacturer = "manufacturer";
        std::string model;
        std::string macAddress;
        // One member per field, named as the field ("macAddress" as is).
        std::string ToJson() const;
    };

    static void Help();
    static bool HealthCheck() { return true; }
    // The listed commands with their parameters in colour, written to the console log.
    static void List();
    static void Clear();
    static void SystemDeviceInfo();
    static void AutomationPing() {}
    static std::string AutomationDeviceInfo() { return DeviceInfo().ToJson(); }
    // Logs "Old time scale was: {0}. New time scale is: {1}", then sets the time scale.
    static void AppSpeedSet(float factor = 1.0f);
    static void RefreshPanel();

    static void DescribeConsole(TypeBuilder<CMDDefaultCommands>& type);
};

}  // namespace Vesk::VeskConsole

RUNTIME_TYPE_NAME(Vesk::VeskConsole::CMDDefaultCommands, "Vesk.VeskConsole.CMDDefaultCommands");
