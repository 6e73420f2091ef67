/*
 * Lets the developer console add and remove lives. The commands go through the life service one
 * life at a time, so its limits, saving and events apply as in play, and then trigger one closing
 * event of their own. DescribeConsole ties the methods to their console commands and buttons.
 */
#include "Pemble/Shared/Services/Life/LivesConsoleCommand.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "Pemble/Shared/RUVO/Events/LivesUpdatedEvent.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDAutoComplete.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"

namespace Pemble::Shared {

using namespace Vesk::VeskConsole;

namespace {
constexpr const char* LifeCheatsGroup = "/Cheats/Life";
}  // namespace

LivesConsoleCommand::LivesConsoleCommand(std::shared_ptr<ILifeService> lifeService,
                                         std::shared_ptr<IEventService> eventService)
    : lifeService_(std::move(lifeService)), eventService_(std::move(eventService)) {
    if (!lifeService_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "lifeService");
    }
    if (!eventService_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "eventService");
    }
}

void LivesConsoleCommand::LifeAdd(const std::int32_t amount) {
    // Caps the upper end only; for zero or a negative amount the loop does not run, but the event
    // below still goes out.
    const std::int32_t count = std::min(amount, MaxLivesPerCommand);
    for (std::int32_t i = 0; i < count; ++i) {
        // The true is forceRegen: in LifeService it leaves the due time of the next timed life
        // untouched. Calls made at the maximum change nothing.
        lifeService_->RegenLife(-1, -1, true, std::string(), true);
    }
    PublishDefaultEvent();
}

void LivesConsoleCommand::LifeRemove(const std::int32_t amount) {
    const std::int32_t count = std::min(amount, MaxLivesPerCommand);
    for (std::int32_t i = 0; i < count; ++i) {
        // The result can be ignored, since UseLife refuses at zero: with 2 lives and 3 passes, the
        // third does nothing.
        lifeService_->UseLife(-1, -1);
    }
    PublishDefaultEvent();
}

void LivesConsoleCommand::PublishDefaultEvent() {
    // Carries no real figures: the change, the count and the round are 0 and the texts are absent,
    // so the count must not be read from it.
    eventService_->Trigger(RUVO::Events::LivesUpdatedEvent(0, 0, 0, std::nullopt, std::nullopt, std::nullopt));
}

void LivesConsoleCommand::DescribeConsole(TypeBuilder<LivesConsoleCommand>& type) {
    type.Method("LifeAdd", &LivesConsoleCommand::LifeAdd)
        .Parameters({"amount"})
        .With(CMDCommand("Add Life", false, Engine::KeyCode::None))
        .ParameterWith(0, CMDAutoCompleteOptions(1, 5));
    type.Method("LifeRemove", &LivesConsoleCommand::LifeRemove)
        .Parameters({"amount"})
        .With(CMDCommand("Remove Life", false, Engine::KeyCode::None))
        .ParameterWith(0, CMDAutoCompleteOptions(1, 5));
    type.Method("AddLife", &LivesConsoleCommand::AddLife).With(CMDButton("Add Life", 0, LifeCheatsGroup, false));
    type.Method("RemoveLife", &LivesConsoleCommand::RemoveLife).With(CMDButton("Remove Life", 1, LifeCheatsGroup, false));
}

}  // namespace Pemble::Shared
