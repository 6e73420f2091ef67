#pragma once
// EventScheduler: fires game events and view events at their tick.
//
// Update(tick) scans each list from where the last scan left off and fires the events
// whose tick is exactly `tick` (all game events of the tick before any view event, each
// list in list order); an event whose tick has passed is never fired later. The index
// moves only past fired events, and never beyond the first event still in the future.
// Events appended by a subscriber during a scan are seen by that scan.
#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Event.hpp"
#include "Valdry/IGameEvent.hpp"

namespace Valdry {

class EventScheduler {
public:
    using GameEventPtr = std::shared_ptr<const IGameEvent>;
    using ViewEventPtr = std::shared_ptr<const IViewEvent>;

    EventScheduler();

    Runtime::Event<const IGameEvent&> OnGameEvent;
    Runtime::Event<const IViewEvent&> OnViewEvent;

    void Add(GameEventPtr gameEvent);
    void Add(ViewEventPtr viewEvent);

    // Some stored event has not been fired yet.
    bool HasEvents() const noexcept;

    // Runs the subscribers; a subscriber's exception is logged with the event and passed on.
    void Invoke(const IGameEvent& gameEvent);
    void Invoke(const IViewEvent& viewEvent);

    void Update(std::int32_t tick);

    // Empties both lists and resets indices and counters; subscribers stay.
    void Clear();
    // As Clear, and drops every subscriber.
    void Teardown();

    // Queries scan from the start of the list; with no hit the result is null.
    GameEventPtr TryGetGameEvent(std::int32_t boardAction, const byte4& pos) const;
    // The first matching event with Tick <= tick <= EndTick.
    GameEventPtr TryGetGameEventDuringTick(std::int32_t boardAction, const byte4& pos, std::int32_t tick) const;
    GameEventPtr TryGetGameEvent(std::int32_t boardAction, const byte4& pos, std::int32_t tick) const {
        return TryGetGameEventDuringTick(boardAction, pos, tick);
    }
    // The first event that matches action and position with Tick >= tick, or whose
    // EndTick >= tick whatever its action and position.
    GameEventPtr TryGetGameEventUntilTick(std::int32_t boardAction, const byte4& pos, std::int32_t tick) const;

    const std::vector<GameEventPtr>& gameEvents() const noexcept { return gameEvents_; }
    const std::vector<ViewEventPtr>& viewEvents() const noexcept { return viewEvents_; }
    std::int32_t gameEventIndex() const noexcept { return gameEventIndex_; }
    std::int32_t viewEventIndex() const noexcept { return viewEventIndex_; }
    std::int32_t completedGameEvents() const noexcept { return completedGameEvents_; }
    std::int32_t completedViewEvents() const noexcept { return completedViewEvents_; }

private:
    std::vector<GameEventPtr> gameEvents_;
    std::vector<ViewEventPtr> viewEvents_;
    std::int32_t gameEventIndex_ = 0;
    std::int32_t viewEventIndex_ = 0;
    std::int32_t completedGameEvents_ = 0;
    std::int32_t completedViewEvents_ = 0;
};

// Interfaces for games built on the framework; nothing in this system implements them.
template <typename T>
class IActorSystem {
public:
    virtual ~IActorSystem() = default;
    virtual T* GameSystem() const = 0;
    virtual void SetGameSystem(T* gameSystem) = 0;
    virtual EventScheduler* GetEventScheduler() const = 0;
    virtual void SetEventScheduler(EventScheduler* scheduler) = 0;
    virtual void OnRegister(T& gameSystem, EventScheduler& scheduler) = 0;
    virtual void Activate(const IGameEvent& gameEvent) = 0;
};

class IGameSystem {
public:
    virtual ~IGameSystem() = default;
    virtual void RegisterSystems() = 0;
    virtual void OnEvent(const IGameEvent& gameEvent) = 0;
};

class IUpdateActor {
public:
    virtual ~IUpdateActor() = default;
    virtual byte4 Position() const = 0;
    virtual void SetPosition(const byte4& position) = 0;
    virtual const std::shared_ptr<Actor>& GetActor() const = 0;
};

}  // namespace Valdry
