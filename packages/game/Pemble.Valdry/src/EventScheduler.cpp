/*
 * Queues game and view events and hands each to its subscribers in the Update whose tick equals
 * its own. Update runs Scan over the game list, then the view list, and Scan calls back into
 * Invoke, which logs a subscriber's exception and lets it travel on. Each list has an index, where
 * its next scan starts, and a count of fired events, which HasEvents reads. Fired events stay
 * stored, so the TryGet queries find them until Clear. The tick should move on from one Update to
 * the next.
 */
#include "Valdry/EventScheduler.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "Engine/Debug.hpp"

namespace Valdry {

namespace {

constexpr std::size_t InitialCapacity = 100;

template <typename E>
void LogFailure(const char* kind, const E& event, const std::exception_ptr& error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::shared_ptr<Actor>& actor = event.GetActor();
    Engine::Debug::LogErrorFormat("{6} failed. {0}, tick: {1}, tag: {2}, id: {3}, pos: {4}, payload: {5} exception:\n{7}",
                                  event.Action(), event.Tick(), actor ? std::to_string(actor->tag()) : std::string(),
                                  actor ? std::to_string(actor->id()) : std::string(), event.Pos().ToString(),
                                  event.Payload(), kind, what);
}

// One list's scan of Update; `fire` invokes and may append to the list.
template <typename List, typename Fire>
std::int32_t Scan(const List& list, const std::int32_t start, const std::int32_t tick, std::int32_t& completed,
                  Fire fire) {
    std::int32_t firstFuture = std::numeric_limits<std::int32_t>::max();
    std::int32_t afterLastFired = start;
    for (std::int32_t i = start; i < static_cast<std::int32_t>(list.size()); ++i) {
        // The copied pointer keeps the event alive while fire runs, as an append may reallocate
        // the list and leave a reference into it dangling.
        const auto event = list[static_cast<std::size_t>(i)];
        if (event->Tick() == tick) {
            // A throw from here skips the return, so the caller's index stays put, while completed
            // keeps the events fired before it.
            fire(*event);
            ++completed;
            afterLastFired = i + 1;
        } else if (event->Tick() > tick && firstFuture > i) {
            firstFuture = i;
        }
    }
    // With ticks 5, 7, 5 and tick 5, events 0 and 2 fire, firstFuture is 1 and afterLastFired is
    // 3; the result 1 lets event 1 still be reached at tick 7. When nothing fires the result is
    // start.
    return std::min(firstFuture, afterLastFired);
}

}  // namespace

EventScheduler::EventScheduler() {
    gameEvents_.reserve(InitialCapacity);
    viewEvents_.reserve(InitialCapacity);
}

void EventScheduler::Add(GameEventPtr gameEvent) { gameEvents_.push_back(std::move(gameEvent)); }
void EventScheduler::Add(ViewEventPtr viewEvent) { viewEvents_.push_back(std::move(viewEvent)); }

// An event whose tick went by unfired is never counted, so it keeps this true until Clear.
bool EventScheduler::HasEvents() const noexcept {
    return completedGameEvents_ < static_cast<std::int32_t>(gameEvents_.size()) ||
           completedViewEvents_ < static_cast<std::int32_t>(viewEvents_.size());
}

void EventScheduler::Invoke(const IGameEvent& gameEvent) {
    try {
        OnGameEvent.Invoke(gameEvent);
    } catch (...) {
        LogFailure("GameEvent", gameEvent, std::current_exception());
        throw;
    }
}

void EventScheduler::Invoke(const IViewEvent& viewEvent) {
    try {
        OnViewEvent.Invoke(viewEvent);
    } catch (...) {
        LogFailure("ViewEvent", viewEvent, std::current_exception());
        throw;
    }
}

// Game events go first so that a view event their subscribers add for this tick is still found by
// the second scan.
void EventScheduler::Update(const std::int32_t tick) {
    gameEventIndex_ = Scan(gameEvents_, gameEventIndex_, tick, completedGameEvents_,
                           [this](const IGameEvent& e) { Invoke(e); });
    viewEventIndex_ = Scan(viewEvents_, viewEventIndex_, tick, completedViewEvents_,
                           [this](const IViewEvent& e) { Invoke(e); });
}

// Indices and counts must go back with the lists: a leftover index would make Scan skip the first
// events added afterwards.
void EventScheduler::Clear() {
    gameEvents_.clear();
    viewEvents_.clear();
    gameEventIndex_ = viewEventIndex_ = 0;
    completedGameEvents_ = completedViewEvents_ = 0;
}

void EventScheduler::Teardown() {
    Clear();
    OnGameEvent.Clear();
    OnViewEvent.Clear();
}

EventScheduler::GameEventPtr EventScheduler::TryGetGameEvent(const std::int32_t boardAction, const byte4& pos) const {
    for (const GameEventPtr& event : gameEvents_) {
        if (event->Action() == boardAction && event->Pos().Equals(pos)) {
            return event;
        }
    }
    return nullptr;
}

EventScheduler::GameEventPtr EventScheduler::TryGetGameEventDuringTick(const std::int32_t boardAction, const byte4& pos,
                                                                       const std::int32_t tick) const {
    for (const GameEventPtr& event : gameEvents_) {
        // Both ends count: an event with Tick 3 and EndTick 5 is found at 3, 4 and 5, but not at
        // 6.
        if (event->Action() == boardAction && event->Pos().Equals(pos) && event->Tick() <= tick &&
            tick <= event->EndTick()) {
            return event;
        }
    }
    return nullptr;
}

EventScheduler::GameEventPtr EventScheduler::TryGetGameEventUntilTick(const std::int32_t boardAction, const byte4& pos,
                                                                      const std::int32_t tick) const {
    for (const GameEventPtr& event : gameEvents_) {
        const bool matches = event->Action() == boardAction && event->Pos().Equals(pos) && event->Tick() >= tick;
        if (matches || event->EndTick() >= tick) {
            return event;
        }
    }
    return nullptr;
}

}  // namespace Valdry
