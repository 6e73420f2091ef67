#include "Vaula/Components/VaulaVeskConsole.hpp"

#include "Engine/PlayerPrefs.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"

namespace Vaula {

namespace {
void Store(const char* key, const bool value) {
    Engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}
}  // namespace

void VaulaVeskConsole::SetLogMissingEvents(const bool value) {
    Store(logMissingEventPrefName, value);
    logMissingEvents = value;
}

void VaulaVeskConsole::SetLogReceivedAndHandledEvents(const bool value) {
    Store(logReceivedEventsPrefName, value);
    logReceivedAndHandledEvents = value;
}

void VaulaVeskConsole::SetLogVaulaContainerPlayerDebug(const bool value) {
    Store(logVaulaContainerPlayerDebugPrefName, value);
    logVaulaContainerPlayerDebug = value;
}

void VaulaVeskConsole::DescribeConsole(Vesk::VeskConsole::TypeBuilder<VaulaVeskConsole>& type) {
    using Vesk::VeskConsole::CMDToggle;
    type.Property("LogVaulaContainerPlayerDebug", &VaulaVeskConsole::LogVaulaContainerPlayerDebug,
                  &VaulaVeskConsole::SetLogVaulaContainerPlayerDebug)
        .With(CMDToggle("Activate Container Player Debug Logs", 16, "/Vaula/Logging"));
    type.Property("LogMissingEvents", &VaulaVeskConsole::LogMissingEvents, &VaulaVeskConsole::SetLogMissingEvents)
        .With(CMDToggle("Log Missing Events", 27, "/Vaula/Logging"));
    type.Property("LogReceivedAndHandledEvents", &VaulaVeskConsole::LogReceivedAndHandledEvents,
                  &VaulaVeskConsole::SetLogReceivedAndHandledEvents)
        .With(CMDToggle("Log Received & Handled Events", 38, "/Vaula/Logging"));
}

}  // namespace Vaula
