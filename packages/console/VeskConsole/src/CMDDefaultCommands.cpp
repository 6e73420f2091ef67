/*
 * Supplies the console's built-in commands and describes them through a TypeBuilder.
 * DescribeConsole ties static methods and one static field to names, command records and widget
 * records; List reads command records back from the commands manager and prints a line for each
 * one not hidden. List and SystemDeviceInfo log through the CMD singleton and print nothing while
 * its command line is disabled, whereas AppSpeedSet writes to the engine log. The two ToJson
 * methods turn plain data holders into JSON text.
 */
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"

#include <ifaddrs.h>
#include <net/if.h>

#include <nlohmann/json.hpp>

#include "Engine/Debug.hpp"
#include "Engine/SystemInfo.hpp"
#include "Engine/Time.hpp"
#include "Runtime/Format.hpp"
#include "Runtime/Text.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDAutoComplete.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"

namespace Vesk::VeskConsole {

// Process-wide state that starts as false. DescribeConsole exposes its address as a toggle, so the
// value can change without any assignment in this code.
bool CMDDefaultCommands::AutoRefreshWidgets = false;

namespace {

const char* DeviceTypeName(const Engine::DeviceType type) {
    switch (type) {
        case Engine::DeviceType::Handheld: return "Handheld";
        case Engine::DeviceType::Console: return "Console";
        case Engine::DeviceType::Desktop: return "Desktop";
        default: return "Unknown";
    }
}

std::string ParameterText(const ParameterInfo& parameter) {
    std::string text = "<color=#9ddba5>" + ValueTypes::ShortName(parameter.type) + "</color>" +
                       " <color=#859386>" + parameter.name + "</color>";
    // The tail appears just for optional parameters: factor of AppSpeedSet, registered with 1.0f,
    // shows its type and name followed by an equals sign and that default.
    if (parameter.HasDefaultValue()) {
        text += " =  <color=#c7d1e0>" + ValueTypes::ToText(parameter.defaultValue) + "</color>";
    }
    return text;
}

}  // namespace

// Takes a snapshot of the engine's values, so later changes aren't picked up. Numbers are stored
// as text, which makes ToJson write them as quoted strings, such as "8" for eight processors.
// model and deviceModel are read from the same source.
CMDDefaultCommands::DeviceInfo::DeviceInfo()
    : deviceName(Engine::SystemInfo::deviceName()),
      deviceModel(Engine::SystemInfo::deviceModel()),
      deviceType(DeviceTypeName(Engine::SystemInfo::deviceType())),
      operatingSystem(Engine::SystemInfo::operatingSystem()),
      systemMemorySize(std::to_string(Engine::SystemInfo::systemMemorySize())),
      graphicsMemorySize(std::to_string(Engine::SystemInfo::graphicsMemorySize())),
      processorCount(std::to_string(Engine::SystemInfo::processorCount())),
      processorFrequency(std::to_string(Engine::SystemInfo::processorFrequency())),
      graphicsDeviceType(Engine::SystemInfo::graphicsDeviceType()),
      graphicsDeviceName(Engine::SystemInfo::graphicsDeviceName()),
      model(Engine::SystemInfo::deviceModel()) {}

std::string CMDDefaultCommands::DeviceInfo::ToJson() const {
    // ordered_json keeps keys in insertion order, where the plain json type would sort them by
    // name, so reordering these assignments changes the output.
    nlohmann::ordered_json json;
    json["deviceName"] = deviceName;
    json["deviceModel"] = deviceModel;
    json["deviceType"] = deviceType;
    json["operatingSystem"] = operatingSystem;
    json["systemMemorySize"] = systemMemorySize;
    json["graphicsMemorySize"] = graphicsMemorySize;
    json["processorCount"] = processorCount;
    json["processorFrequency"] = processorFrequency;
    json["graphicsDeviceType"] = graphicsDeviceType;
    json["graphicsDeviceName"] = graphicsDeviceName;
    json["manufacturer"] = manufacturer;
    json["model"] = model;
    json["macAddress"] = macAddress;
    return json.dump();
}

std::string BuildInfo::ToJson() const {
    nlohmann::ordered_json json;
    // An absent name or version is written as JSON null, so the key is still there for a reader.
    // Both branches are wrapped in ordered_json because the conditional operator needs one common
    // type.
    json["game_name"] = game_name ? nlohmann::ordered_json(*game_name) : nlohmann::ordered_json(nullptr);
    json["game_version"] = game_version ? nlohmann::ordered_json(*game_version) : nlohmann::ordered_json(nullptr);
    json["commit_hash"] = commit_hash;
    json["build_name"] = build_name;
    json["build_id"] = build_id;
    return json.dump();
}

void CMDDefaultCommands::Help() { List(); }

void CMDDefaultCommands::List() {
    const CommandsManager* const commands = CMD::Instance().Commands();
    if (commands == nullptr) {
        return;
    }
    for (const std::shared_ptr<CMDCommand>& command : commands->Commands()) {
        if (command->IsHiddenInList) {
            continue;
        }
        std::vector<std::string> parameters;
        // An alias is listed by name and description alone. The method pointer is tested before
        // its parameters are read, as a record can lack one.
        if (!command->IsAlias() && command->GetMethodInfo() != nullptr) {
            for (const ParameterInfo& parameter : command->GetMethodInfo()->parameters) {
                parameters.push_back(ParameterText(parameter));
            }
        }
        std::string line = CommandsManager::GetCommandName(*command);
        if (!parameters.empty()) {
            line += " " + Runtime::Join(", ", parameters);
        }
        if (!command->Description.empty()) {
            line += " - " + command->Description;
        }
        if (CMD::CommandLineEnabled()) {
            CMD::Instance().Log(line);
        }
    }
}

void CMDDefaultCommands::Clear() { CMD::Instance().Logs().ClearEntries(); }

void CMDDefaultCommands::SystemDeviceInfo() {
    ifaddrs* addresses = nullptr;
    // On failure no list has been handed over, so returning here leaves nothing to free.
    if (getifaddrs(&addresses) != 0) {
        return;
    }
    for (const ifaddrs* address = addresses; address != nullptr; address = address->ifa_next) {
        // getifaddrs gives one entry per address, not per interface, and ifa_addr may be null, so
        // that test must precede the sa_family read. Keeping just AF_INET stops an interface from
        // being repeated for its other address families, though one with two IPv4 addresses is
        // still logged twice.
        if ((address->ifa_flags & IFF_UP) == 0 || address->ifa_addr == nullptr ||
            address->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        if (CMD::CommandLineEnabled()) {
            CMD::Instance().Log(std::string(address->ifa_name) + " is up");
        }
    }
    // The list belongs to this function, and ifa_name points into it, so it can be released only
    // after the loop has built its messages.
    freeifaddrs(addresses);
}

void CMDDefaultCommands::AppSpeedSet(const float factor) {
    // Logged before the setter runs, because timeScale() would otherwise return the new factor as
    // the old one.
    Engine::Debug::Log(
        Runtime::Format("Old time scale was: {0}. New time scale is: {1}", Engine::Time::timeScale(), factor));
    Engine::Time::SetTimeScale(factor);
}

void CMDDefaultCommands::RefreshPanel() {
    if (CommandWidgetsManager* const widgets = CMD::Instance().Widgets()) {
        widgets->RefreshDynamicWidgets();
        widgets->UpdateWidgets();
    }
}

void CMDDefaultCommands::DescribeConsole(TypeBuilder<CMDDefaultCommands>& type) {
    const std::string group = DefaultCommandsGroupPath;
    type.StaticMethod("Help", &CMDDefaultCommands::Help).With(CMDCommand("", true));
    type.StaticMethod("HealthCheck", &CMDDefaultCommands::HealthCheck).With(CMDCommand("List all commands", true));
    type.StaticMethod("List", &CMDDefaultCommands::List)
        .With(CMDCommand("List all commands"))
        .With(CMDButton("List Commands", 28, group));
    type.StaticMethod("Clear", &CMDDefaultCommands::Clear)
        .With(CMDCommand("Clear the console log entries"))
        .With(CMDButton("Clear Device Log", 78, group));
    type.StaticMethod("SystemDeviceInfo", &CMDDefaultCommands::SystemDeviceInfo)
        .With(CMDCommand("Displays information about the system & hardware"))
        .With(CMDButton("System Info", 85, group));
    type.StaticMethod("AutomationPing", &CMDDefaultCommands::AutomationPing).With(CMDCommand("Used for Automation", true));
    type.StaticMethod("AutomationDeviceInfo", &CMDDefaultCommands::AutomationDeviceInfo)
        .With(CMDCommand("Used for Automation", true));
    // Index 0 in Default and ParameterWith is the position of factor in the Parameters list, so
    // adding a parameter ahead of it means shifting both indexes. The option values are
    // suggestions for completion.
    type.StaticMethod("AppSpeedSet", &CMDDefaultCommands::AppSpeedSet)
        .Parameters({"factor"})
        .Default(0, 1.0f)
        .With(CMDCommand("Speed up or slow down the application time"))
        .ParameterWith(0, CMDAutoCompleteOptions(0.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f));
    // Carries a button record but no command record, so it is offered as a widget and List doesn't
    // show it. The number is the button's order argument.
    type.StaticMethod("RefreshPanel", &CMDDefaultCommands::RefreshPanel).With(CMDButton("Refresh Web Panel", 160, group));
    type.StaticField("AutoRefreshWidgets", &CMDDefaultCommands::AutoRefreshWidgets)
        .With(CMDToggle("Auto Refresh Web Panel", 157, group));
}

}  // namespace Vesk::VeskConsole
