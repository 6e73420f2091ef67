/*
 * Gives access to the single shared command console and registers itself with the app notifier for
 * shutdown when constructed, although there is nothing to release at that point.
 */
#include "Pemble/Shared/Services/ConsoleCommands/ConsoleCommandService.hpp"

namespace Pemble::Shared {

ConsoleCommandService::ConsoleCommandService(AppNotifier& appNotifier) { appNotifier.RegisterShutdown(*this); }

std::shared_ptr<ConsoleCommandService> ConsoleCommandService::Create(Di::Container& container) {
    return std::make_shared<ConsoleCommandService>(*container.Resolve<AppNotifier>());
}

Vesk::VeskConsole::CMD& ConsoleCommandService::Cmd() { return Vesk::VeskConsole::CMD::Instance(); }

void ConsoleCommandService::Shutdown() {}

}  // namespace Pemble::Shared
