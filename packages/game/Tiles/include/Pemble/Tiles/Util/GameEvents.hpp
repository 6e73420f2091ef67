/*
 * One class template stores an event's data and answers an interface's getters from it; the
 * aliases at the end pair it with the board and the view interface, each with its own action enum.
 * The constructor fills every field and no getter changes one.
 */
#pragma once
// The tick framework's event records as the tile game declares them, with their action
// enumerations. Nothing in the game schedules them.
#include <cstdint>
#include <memory>

#include "Valdry/IGameEvent.hpp"

namespace Pemble::Tiles {

enum class BoardAction : std::int32_t {
    Interact = 0, Update = 1, Spawn = 2, Remove = 3, Damage = 4, Move = 5, Fall = 6,
    Slide = 7, Trigger = 8, Collect = 9, CollectCompleted = 10, Reload = 11, ChangeTile = 12,
};

// Numbered apart from BoardAction: 3 is Slide here but Remove there, so a bare number means
// nothing without the event's kind.
enum class ViewAction : std::int32_t {
    Spawn = 0, Remove = 1, Fall = 2, Slide = 3, Damage = 4, Death = 5, Trigger = 6, Connect = 7, Merge = 8,
};

template <typename Interface, typename ActionEnum>
class TickEvent final : public Interface {
public:
    // The scoped enum parameter stops a ViewAction from compiling into a GameEvent.
    TickEvent(ActionEnum action, std::int32_t tick, std::shared_ptr<Valdry::Actor> actor, Valdry::byte4 pos,
              std::int32_t endTick, std::int32_t payload)
        : action_(static_cast<std::int32_t>(action)), tick_(tick), actor_(std::move(actor)), pos_(pos),
          endTick_(endTick), payload_(payload) {}

    // Fall answers 6 from a GameEvent, 2 from a ViewEvent.
    std::int32_t Action() const override { return action_; }
    std::int32_t Tick() const override { return tick_; }
    // The reference lives only as long as the event; copy the pointer to keep the actor longer.
    const std::shared_ptr<Valdry::Actor>& GetActor() const override { return actor_; }
    Valdry::byte4 Pos() const override { return pos_; }
    std::int32_t EndTick() const override { return endTick_; }
    std::int32_t Payload() const override { return payload_; }

private:
    std::int32_t action_;
    std::int32_t tick_;
    // Shared ownership: a queued event keeps its actor alive.
    std::shared_ptr<Valdry::Actor> actor_;
    Valdry::byte4 pos_;
    std::int32_t endTick_;
    std::int32_t payload_;
};

using GameEvent = TickEvent<Valdry::IGameEvent, BoardAction>;
using ViewEvent = TickEvent<Valdry::IViewEvent, ViewAction>;

}  // namespace Pemble::Tiles
