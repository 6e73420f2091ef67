/*
 * Delivers events to the handlers subscribed under exactly the event's type, in subscription
 * order. Handler lists are never changed in place: subscribing and unsubscribing build a new list
 * and swap it in, so a dispatch in progress keeps walking the one it began with.
 */
#include "Vesk/Shared/Common/EventBus/EventBus.hpp"

#include <typeinfo>
#include <utility>

namespace Vesk::Shared::Common::EventBusNs {

namespace {

// The list without the most recent entry equal to handler (unchanged when absent).
std::vector<EventHandler> Without(const std::vector<EventHandler>& handlers, const EventHandler& handler) {
    // Searches from the back and stops at the first match, so at most one entry goes.
    std::vector<EventHandler> next = handlers;
    for (std::size_t i = next.size(); i-- > 0;) {
        if (next[i] == handler) {
            next.erase(next.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    return next;
}

}  // namespace

void EventBus::PublishErased(const PublishedEvent& event) { Dispatch(event.type, event.message); }

// Uses the run-time type of the message, while PublishErased trusts the type the event carries.
void EventBus::PublishAny(const IEvent& message) { Dispatch(std::type_index(typeid(message)), message); }

void EventBus::Dispatch(const std::type_index type, const IEvent& message) const {
    const auto found = genericHandlers_.find(type);
    if (found == genericHandlers_.end()) {
        return;
    }
    // Holding the list keeps it alive when a handler subscribes or unsubscribes; such a change
    // counts from the next publish. A handler that throws stops the delivery to those after it.
    const std::shared_ptr<const HandlerList> snapshot = found->second;
    for (const EventHandler& handler : *snapshot) {
        handler(message);
    }
}

void EventBus::SubscribeErased(const std::type_index type, EventHandler handler) {
    std::shared_ptr<const HandlerList>& handlers = genericHandlers_[type];
    // Subscribing again moves a handler to the end instead of adding it twice: [A, B] with A
    // subscribed again becomes [B, A].
    HandlerList next = handlers ? Without(*handlers, handler) : HandlerList();
    next.push_back(std::move(handler));
    handlers = std::make_shared<const HandlerList>(std::move(next));
}

void EventBus::UnsubscribeErased(const std::type_index type, const EventHandler& handler) {
    const auto found = genericHandlers_.find(type);
    if (found == genericHandlers_.end()) {
        return;
    }
    // The entry stays, also when its list becomes empty.
    found->second = std::make_shared<const HandlerList>(Without(*found->second, handler));
}

// Stays true after the last handler has been removed, because the entry is kept.
bool EventBus::HasHandlerFor(const std::type_index type) const { return genericHandlers_.count(type) > 0; }

}  // namespace Vesk::Shared::Common::EventBusNs
