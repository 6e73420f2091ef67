#pragma once
// VaulaConsolePage: the audio library's debug page in the console (group "/Vaula/Logging"),
// three toggles over a set of the library's debug flags. Each toggle goes through the
// flags' setter, so a change is also written as a stored setting.
//
// The page holds the flags by address and the console holds the page by address: whoever
// registers the page keeps both alive and removes the page's entries
// (RemoveCommandsFromType<VaulaConsolePage>) before they go. Main thread only.
#include "Runtime/TypeName.hpp"
#include "Vaula/Components/VaulaVeskConsole.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Vaula {

class VaulaConsolePage {
public:
    explicit VaulaConsolePage(VaulaVeskConsole& flags) noexcept : flags_(flags) {}

    bool LogMissingEvents() const { return flags_.LogMissingEvents(); }
    void SetLogMissingEvents(bool value) { flags_.SetLogMissingEvents(value); }
    bool LogReceivedAndHandledEvents() const { return flags_.LogReceivedAndHandledEvents(); }
    void SetLogReceivedAndHandledEvents(bool value) { flags_.SetLogReceivedAndHandledEvents(value); }
    bool LogVaulaContainerPlayerDebug() const { return flags_.LogVaulaContainerPlayerDebug(); }
    void SetLogVaulaContainerPlayerDebug(bool value) { flags_.SetLogVaulaContainerPlayerDebug(value); }

    // The console toggles of the three flags, group "/Vaula/Logging".
    static void DescribeConsole(Vesk::VeskConsole::TypeBuilder<VaulaConsolePage>& type);

private:
    VaulaVeskConsole& flags_;
};

}  // namespace Vaula

RUNTIME_TYPE_NAME(Vaula::VaulaConsolePage, "Vaula.VaulaConsolePage");
