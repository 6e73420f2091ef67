#pragma once
// The audio library's three debug flags. Setting one writes it as a stored setting (1 or
// 0) first; nothing reads the settings back, so every run starts with the flags off.
// The flags are declared as console toggles; the library registers them nowhere itself.
#include "Runtime/TypeName.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vaula {

class VaulaVeskConsole {
public:
    static constexpr const char* logMissingEventPrefName = "Vaula.LogMissingEvents";
    static constexpr const char* logReceivedEventsPrefName = "Vaula.LogReceivedAndHandledEvents";
    static constexpr const char* logVaulaContainerPlayerDebugPrefName = "Vaula.LogVaulaContainerPlayerDebug";

    bool LogMissingEvents() const { return logMissingEvents; }
    void SetLogMissingEvents(bool value);
    bool LogReceivedAndHandledEvents() const { return logReceivedAndHandledEvents; }
    void SetLogReceivedAndHandledEvents(bool value);
    bool LogVaulaContainerPlayerDebug() const { return logVaulaContainerPlayerDebug; }
    void SetLogVaulaContainerPlayerDebug(bool value);

    // Nothing to register or remove: the console finds the toggles through DescribeConsole
    // when some owner registers this object.
    void RegisterConsoleCommands() {}
    void RemoveAllCommands() {}

    // The console toggles of the three flags, group "/Vaula/Logging".
    static void DescribeConsole(Vesk::VeskConsole::TypeBuilder<VaulaVeskConsole>& type);

private:
    bool logMissingEvents = false;
    bool logReceivedAndHandledEvents = false;
    bool logVaulaContainerPlayerDebug = false;
};

}  // namespace Vaula

RUNTIME_TYPE_NAME(Vaula::VaulaVeskConsole, "Vaula.VaulaVeskConsole");
