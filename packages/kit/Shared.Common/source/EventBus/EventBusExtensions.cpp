/*
 * Builds decorated event buses by chaining calls. The processor and hook helpers share one
 * EventBusWithProcessors when the given bus already is one; forwarding and tracking wrap the bus
 * anew on each call. Callers should go on with the returned bus, since a plain bus passed in is
 * not replaced.
 */
#include "Vesk/Shared/Common/EventBus/EventBusExtensions.hpp"

#include <utility>

namespace Vesk::Shared::Common::EventBusNs {

// Only the outermost bus is examined. A processor bus hidden inside another decorator is not
// found, and a new wrapper is put around the whole.
std::shared_ptr<EventBusWithProcessors> GetProcessorEventBus(const std::shared_ptr<IEventBus>& bus) {
    if (auto processors = std::dynamic_pointer_cast<EventBusWithProcessors>(bus)) {
        return processors;
    }
    return std::make_shared<EventBusWithProcessors>(bus);
}

std::shared_ptr<EventBusWithProcessors> WithPreProcessor(const std::shared_ptr<IEventBus>& bus,
                                                         std::shared_ptr<IBusPreProcessor> processor) {
    // Two chained calls on a plain bus give one wrapper: the first creates it, the second finds it
    // and adds to it.
    auto processors = GetProcessorEventBus(bus);
    processors->AddPreProcessor(std::move(processor));
    return processors;
}

std::shared_ptr<EventBusWithProcessors> WithPostProcessor(const std::shared_ptr<IEventBus>& bus,
                                                          std::shared_ptr<IBusPostProcessor> processor) {
    auto processors = GetProcessorEventBus(bus);
    processors->AddPostProcessor(std::move(processor));
    return processors;
}

std::shared_ptr<EventBusWithProcessors> WithOnPublishingHook(const std::shared_ptr<IEventBus>& bus,
                                                             Runtime::Delegate<void(const IEvent&)> callback) {
    // Changes the bus in place when it already has processors, so everyone who holds it gets the
    // hook as well.
    auto processors = GetProcessorEventBus(bus);
    processors->Publishing.Add(std::move(callback));
    return processors;
}

std::shared_ptr<EventBusWithProcessors> WithOnPublishedHook(const std::shared_ptr<IEventBus>& bus,
                                                            Runtime::Delegate<void(const IEvent&)> callback) {
    auto processors = GetProcessorEventBus(bus);
    processors->Published.Add(std::move(callback));
    return processors;
}

std::shared_ptr<ForwardingEventBus> WithForwardingTo(const std::shared_ptr<IEventBus>& bus,
                                                     std::shared_ptr<IEventBus> busToForwardTo) {
    return std::make_shared<ForwardingEventBus>(bus, std::move(busToForwardTo));
}

// Each call makes a separate tracker with its own record, so subscriptions made through one are
// not released by another.
std::shared_ptr<TrackingEventBus> WithSubscriptionTracking(const std::shared_ptr<IEventBus>& bus) {
    return std::make_shared<TrackingEventBus>(bus);
}

}  // namespace Vesk::Shared::Common::EventBusNs
