#pragma once
// Creating operations of the decorators, and the subscription that undoes itself.
//
//   auto bus = WithPreProcessor(std::make_shared<EventBus>(), audit);
//   WithPreProcessor(bus, timing);     // the same decorator, now with two processors
#include <functional>
#include <memory>
#include <utility>

#include "Vesk/Shared/Common/EventBus/EventBusWithProcessors.hpp"
#include "Vesk/Shared/Common/EventBus/ForwardingEventBus.hpp"
#include "Vesk/Shared/Common/EventBus/TrackingEventBus.hpp"

namespace Vesk::Shared::Common {

// Unsubscribes the handler it was made for, each time it is called.
using AutoUnsubscribeDelegate = std::function<void()>;

// Subscribes at once. The delegate does nothing once the bus is gone.
template <EventType TEvent>
AutoUnsubscribeDelegate SubscribeAndGenerateUnsubscribe(const std::shared_ptr<IEventBus>& bus,
                                                        EventHandlerOf<TEvent> handler) {
    bus->Subscribe<TEvent>(handler);
    return [weakBus = std::weak_ptr<IEventBus>(bus), handler]() {
        if (const std::shared_ptr<IEventBus> alive = weakBus.lock()) {
            alive->Unsubscribe<TEvent>(handler);
        }
    };
}

namespace EventBusNs {

// The bus itself when it already is a processor bus, else a new one around it.
std::shared_ptr<EventBusWithProcessors> GetProcessorEventBus(const std::shared_ptr<IEventBus>& bus);

std::shared_ptr<EventBusWithProcessors> WithPreProcessor(const std::shared_ptr<IEventBus>& bus,
                                                         std::shared_ptr<IBusPreProcessor> processor);
std::shared_ptr<EventBusWithProcessors> WithPostProcessor(const std::shared_ptr<IEventBus>& bus,
                                                          std::shared_ptr<IBusPostProcessor> processor);
std::shared_ptr<EventBusWithProcessors> WithOnPublishingHook(const std::shared_ptr<IEventBus>& bus,
                                                             Runtime::Delegate<void(const IEvent&)> callback);
std::shared_ptr<EventBusWithProcessors> WithOnPublishedHook(const std::shared_ptr<IEventBus>& bus,
                                                            Runtime::Delegate<void(const IEvent&)> callback);

std::shared_ptr<ForwardingEventBus> WithForwardingTo(const std::shared_ptr<IEventBus>& bus,
                                                     std::shared_ptr<IEventBus> busToForwardTo);

std::shared_ptr<TrackingEventBus> WithSubscriptionTracking(const std::shared_ptr<IEventBus>& bus);

}  // namespace EventBusNs

}  // namespace Vesk::Shared::Common
