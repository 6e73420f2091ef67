#pragma once
// What a tick event carries: the action, its tick (and the tick it ends at), the actor it
// concerns, a grid position and one payload integer. Game events change the board, view
// events tell the views what to show.
#include <cstdint>
#include <memory>

#include "Valdry/Actor.hpp"
#include "Valdry/Byte4.hpp"

namespace Valdry {

class IGameEvent {
public:
    virtual ~IGameEvent() = default;
    virtual std::int32_t Action() const = 0;
    virtual std::int32_t Tick() const = 0;
    virtual const std::shared_ptr<Actor>& GetActor() const = 0;
    virtual byte4 Pos() const = 0;
    virtual std::int32_t EndTick() const = 0;
    virtual std::int32_t Payload() const = 0;
};

class IViewEvent {
public:
    virtual ~IViewEvent() = default;
    virtual std::int32_t Action() const = 0;
    virtual std::int32_t Tick() const = 0;
    virtual const std::shared_ptr<Actor>& GetActor() const = 0;
    virtual byte4 Pos() const = 0;
    virtual std::int32_t EndTick() const = 0;
    virtual std::int32_t Payload() const = 0;
};

}  // namespace Valdry
