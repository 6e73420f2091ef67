#pragma once
#include <memory>

#include "Di/Container.hpp"
#include "Pemble/Shared/AppNotifier/AppNotifier.hpp"
#include "Pemble/Shared/Services/ConsoleCommands/IConsoleCommandService.hpp"

namespace Pemble::Shared {

class ConsoleCommandService final : public IConsoleCommandService, public IShutdown {
public:
    // Registers the new service with the notifier for shut-down; the notifier must outlive
    // it or be cleared first.
    explicit ConsoleCommandService(AppNotifier& appNotifier);
    // Built by a container that has the notifier bound.
    static std::shared_ptr<ConsoleCommandService> Create(Di::Container& container);

    Vesk::VeskConsole::CMD& Cmd() override;
    void Shutdown() override;
};

}  // namespace Pemble::Shared
