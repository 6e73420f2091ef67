/*
 * Describes three boolean properties of the page to the console's type builder, pairing each
 * getter with its setter and attaching a labelled toggle in one shared group.
 */
#include "Vaula/Console/VaulaConsolePage.hpp"

#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"

namespace Vaula {

void VaulaConsolePage::DescribeConsole(Vesk::VeskConsole::TypeBuilder<VaulaConsolePage>& type) {
    using Vesk::VeskConsole::CMDToggle;
    // The accessors are passed as member pointers, so describing the type needs no page instance.
    type.Property("LogVaulaContainerPlayerDebug", &VaulaConsolePage::LogVaulaContainerPlayerDebug,
                  &VaulaConsolePage::SetLogVaulaContainerPlayerDebug)
        .With(CMDToggle("Activate Container Player Debug Logs", 16, "/Vaula/Logging"));
    type.Property("LogMissingEvents", &VaulaConsolePage::LogMissingEvents, &VaulaConsolePage::SetLogMissingEvents)
        .With(CMDToggle("Log Missing Events", 27, "/Vaula/Logging"));
    type.Property("LogReceivedAndHandledEvents", &VaulaConsolePage::LogReceivedAndHandledEvents,
                  &VaulaConsolePage::SetLogReceivedAndHandledEvents)
        .With(CMDToggle("Log Received & Handled Events", 38, "/Vaula/Logging"));
}

}  // namespace Vaula
