#pragma once
// Records every subscription made through it, so UnregisterAll (or Dispose) removes them
// all in one call; the bus stays usable afterwards. Unsubscribe is the plain forwarding
// one: a handler removed directly stays recorded and is removed once more, without
// effect, by UnregisterAll.
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "Vesk/Shared/Common/EventBus/EventBusDecorator.hpp"
#include "Vesk/Shared/Common/Utilities/IDisposable.hpp"

namespace Vesk::Shared::Common::EventBusNs {

class ISubscriptionCollection {
public:
    virtual ~ISubscriptionCollection() = default;
    virtual void UnregisterAll() = 0;
};

// The recorded handlers of one event type, each once.
class SubscriptionCollection final : public ISubscriptionCollection {
public:
    SubscriptionCollection(IEventBus& eventBus, const std::type_index type) : eventBus_(eventBus), type_(type) {}

    void Add(const EventHandler& handler);
    void UnregisterAll() override;

private:
    IEventBus& eventBus_;
    std::type_index type_;
    std::vector<EventHandler> handlers_;
};

class TrackingEventBus final : public EventBusDecorator, public IDisposable {
public:
    using EventBusDecorator::EventBusDecorator;

    void SubscribeErased(std::type_index type, EventHandler handler) override;

    void UnregisterAll();
    void Dispose() override { UnregisterAll(); }

private:
    std::map<std::type_index, std::unique_ptr<SubscriptionCollection>> subscriptions_;
};

}  // namespace Vesk::Shared::Common::EventBusNs
