#pragma once
// Publishes on the inner bus, then on a second bus, with the same message and type.
// Subscriptions concern the inner bus only.
#include <memory>
#include <utility>

#include "Vesk/Shared/Common/EventBus/EventBusDecorator.hpp"

namespace Vesk::Shared::Common::EventBusNs {

class ForwardingEventBus final : public EventBusDecorator {
public:
    ForwardingEventBus(std::shared_ptr<IEventBus> eventBus, std::shared_ptr<IEventBus> busToForwardTo)
        : EventBusDecorator(std::move(eventBus)),
          busToForwardTo_(Guard::Against.Null(std::move(busToForwardTo), "busToForwardTo")) {}

    void PublishErased(const PublishedEvent& event) override {
        InnerBus().PublishErased(event);
        busToForwardTo_->PublishErased(event);
    }

private:
    std::shared_ptr<IEventBus> busToForwardTo_;
};

}  // namespace Vesk::Shared::Common::EventBusNs
