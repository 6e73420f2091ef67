#pragma once
// The plain bus. A publish runs the handler list as it stood when the publish began
// (subscriptions made by a handler count from the next publish); a handler that throws
// stops the publish and the error reaches the publisher. Re-entrant publishes run depth
// first. Main thread only; no locks.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "Vesk/Shared/Common/EventBus/IEventBus.hpp"

namespace Vesk::Shared::Common::EventBusNs {

class EventBus : public IEventBus {
public:
    void PublishErased(const PublishedEvent& event) override;
    // Holds a handler once, at the position of its latest subscription.
    void SubscribeErased(std::type_index type, EventHandler handler) override;
    void UnsubscribeErased(std::type_index type, const EventHandler& handler) override;

    // Publishes the message as its run-time type.
    void PublishAny(const IEvent& message);

    // True once the type has been subscribed for, also after its last handler left.
    template <EventType T>
    bool HasHandlerFor() const {
        return HasHandlerFor(std::type_index(typeid(T)));
    }
    bool HasHandlerFor(std::type_index type) const;

private:
    using HandlerList = std::vector<EventHandler>;

    void Dispatch(std::type_index type, const IEvent& message) const;

    // Copy-on-write lists: a publish keeps its snapshot while handlers change the map.
    std::unordered_map<std::type_index, std::shared_ptr<const HandlerList>> genericHandlers_;
};

}  // namespace Vesk::Shared::Common::EventBusNs
