#pragma once
// The base of the bus decorators: each adds one behaviour around an inner bus and
// forwards the rest, so they can be stacked.
#include <memory>
#include <utility>

#include "Vesk/Shared/Common/EventBus/IEventBus.hpp"
#include "Vesk/Shared/Common/Guards/Guard.hpp"

namespace Vesk::Shared::Common::EventBusNs {

class EventBusDecorator : public IEventBus {
public:
    explicit EventBusDecorator(std::shared_ptr<IEventBus> eventBus)
        : eventBus_(Guard::Against.Null(std::move(eventBus), "eventBus")) {}

    void PublishErased(const PublishedEvent& event) override { eventBus_->PublishErased(event); }
    void SubscribeErased(const std::type_index type, EventHandler handler) override {
        eventBus_->SubscribeErased(type, std::move(handler));
    }
    void UnsubscribeErased(const std::type_index type, const EventHandler& handler) override {
        eventBus_->UnsubscribeErased(type, handler);
    }

protected:
    IEventBus& InnerBus() const noexcept { return *eventBus_; }

private:
    std::shared_ptr<IEventBus> eventBus_;
};

}  // namespace Vesk::Shared::Common::EventBusNs
