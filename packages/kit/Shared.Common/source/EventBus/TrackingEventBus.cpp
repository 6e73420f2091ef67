/*
 * Remembers which handlers were subscribed through this bus, grouped by event type, so that
 * UnregisterAll can remove them in one call.
 */
#include "Vesk/Shared/Common/EventBus/TrackingEventBus.hpp"

#include <algorithm>
#include <utility>

namespace Vesk::Shared::Common::EventBusNs {

void SubscriptionCollection::Add(const EventHandler& handler) {
    // The bus keeps a handler once per type, so a repeat is not recorded either.
    if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end()) {
        handlers_.push_back(handler);
    }
}

void SubscriptionCollection::UnregisterAll() {
    // Taken out first, so the loop walks a list that calls back into this object can't alter.
    const std::vector<EventHandler> handlers = std::move(handlers_);
    handlers_.clear();
    for (const EventHandler& handler : handlers) {
        eventBus_.UnsubscribeErased(type_, handler);
    }
}

void TrackingEventBus::SubscribeErased(const std::type_index type, EventHandler handler) {
    EventBusDecorator::SubscribeErased(type, handler);
    std::unique_ptr<SubscriptionCollection>& collection = subscriptions_[type];
    if (!collection) {
        collection = std::make_unique<SubscriptionCollection>(*this, type);
    }
    collection->Add(handler);
}

void TrackingEventBus::UnregisterAll() {
    // The local map keeps the collections alive until the loop is done, while the member is
    // already empty for new subscriptions.
    const auto subscriptions = std::move(subscriptions_);
    subscriptions_.clear();
    for (const auto& [type, collection] : subscriptions) {
        collection->UnregisterAll();
    }
}

}  // namespace Vesk::Shared::Common::EventBusNs
