#pragma once
// The debug console's life cheats. The 5 in min(amount, 5) is a fixed bound, not the
// configured maximum. Each command ends with one LivesUpdatedEvent whose fields are all
// at their defaults.
#include <cstdint>
#include <memory>

#include "Pemble/Shared/Services/IEventService.hpp"
#include "Pemble/Shared/Services/Life/ILifeService.hpp"
#include "Vesk/VeskConsole/Console/Reflection/ConsoleTypes.hpp"

namespace Pemble::Shared {

class LivesConsoleCommand {
public:
    static constexpr std::int32_t MaxLivesPerCommand = 5;

    LivesConsoleCommand(std::shared_ptr<ILifeService> lifeService, std::shared_ptr<IEventService> eventService);

    // min(amount, 5) forced lives.
    void LifeAdd(std::int32_t amount);
    // min(amount, 5) uses.
    void LifeRemove(std::int32_t amount);
    void AddLife() { LifeAdd(1); }
    void RemoveLife() { LifeRemove(1); }

    static void DescribeConsole(Vesk::VeskConsole::TypeBuilder<LivesConsoleCommand>& type);

private:
    void PublishDefaultEvent();

    std::shared_ptr<ILifeService> lifeService_;
    std::shared_ptr<IEventService> eventService_;
};

}  // namespace Pemble::Shared

RUNTIME_TYPE_NAME(Pemble::Shared::LivesConsoleCommand, "Pemble.Shared.LivesConsoleCommand");
