#pragma once
// The audio library's three debug flags, plain data the service and its players read.
// Setting one writes it as a stored setting (1 or 0) first; nothing reads the settings
// back, so every run starts with the flags off. Their console toggles are a separate page
// (VaulaConsolePage, target audio_console); the library registers them nowhere itself.
#include "Runtime/TypeName.hpp"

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

    // Nothing to register or remove: the console page registers the toggles when its
    // owner registers it.
    void RegisterConsoleCommands() {}
    void RemoveAllCommands() {}

private:
    bool logMissingEvents = false;
    bool logReceivedAndHandledEvents = false;
    bool logVaulaContainerPlayerDebug = false;
};

}  // namespace Vaula

RUNTIME_TYPE_NAME(Vaula::VaulaVeskConsole, "Vaula.VaulaVeskConsole");
