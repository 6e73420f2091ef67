/*
 * Keeps a list of handlers per event type and calls them in the order they were added. Lists are
 * never changed in place: subscribing and unsubscribing build a new list and swap it in, so a
 * dispatch under way keeps its own.
 */
#include "Pemble/Shared/Services/EventService.hpp"

#include <algorithm>

namespace Pemble::Shared {

void EventService::SubscribeErased(std::type_index type, ErasedEventHandler handler) {
    auto list = std::make_shared<HandlerList>();
    if (const auto found = delegates_.find(type); found != delegates_.end()) {
        *list = *found->second;
    }
    // Equal handlers are not merged; one subscribed twice is called twice.
    list->push_back(std::move(handler));
    delegates_[type] = std::move(list);
}

void EventService::UnsubscribeErased(std::type_index type, const ErasedEventHandler& handler) {
    const auto found = delegates_.find(type);
    if (found == delegates_.end()) {
        return;
    }
    const HandlerList& current = *found->second;
    // The most recently added equal handler goes.
    const auto last = std::find(current.rbegin(), current.rend(), handler);
    if (last == current.rend()) {
        return;
    }
    auto list = std::make_shared<HandlerList>(current);
    // Turns the reverse position into a forward index: for A, B, A the search for A stops at the
    // last one, the distance to rend is 3, and index 2 is erased.
    list->erase(list->begin() + (std::distance(last, current.rend()) - 1));
    if (list->empty()) {
        delegates_.erase(found);
    } else {
        found->second = std::move(list);
    }
}

void EventService::TriggerErased(std::type_index type, const void* event) {
    const auto found = delegates_.find(type);
    if (found == delegates_.end()) {
        return;
    }
    // Holds the old list alive while handlers subscribe or unsubscribe. A handler removed
    // meanwhile is still called in this round, and one added waits for the next trigger.
    const std::shared_ptr<const HandlerList> snapshot = found->second;
    for (const ErasedEventHandler& handler : *snapshot) {
        handler.Invoke(event);
    }
}

}  // namespace Pemble::Shared
