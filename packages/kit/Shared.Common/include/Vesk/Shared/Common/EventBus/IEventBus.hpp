#pragma once
// The kit's in-process event bus: handlers subscribed for exactly the type a message is
// published as are called synchronously, on the publisher's stack.
//
//   bus.Subscribe<ScoreChanged>(EventHandlerOf<ScoreChanged>::Bind<&Hud::OnScore>(&hud));
//   bus.Publish(ScoreChanged{12});
//
// The typed calls are thin wrappers over the erased virtuals, which decorators override.
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "Vesk/Shared/Common/EventBus/EventHandler.hpp"

namespace Vesk::Shared::Common {

class IEventBus {
public:
    virtual ~IEventBus() = default;

    // Reaches the handlers of T as written here: not those of T's bases, nor those of
    // the message's run-time type when it differs.
    template <EventType T>
    void Publish(const T& message) {
        PublishErased(PublishedEvent::Of(message));
    }
    template <EventType T>
    void Subscribe(EventHandlerOf<T> handler) {
        SubscribeErased(std::type_index(typeid(T)), EventHandler::Of<T>(std::move(handler)));
    }
    template <EventType T>
    void Unsubscribe(EventHandlerOf<T> handler) {
        UnsubscribeErased(std::type_index(typeid(T)), EventHandler::Of<T>(std::move(handler)));
    }

    virtual void PublishErased(const PublishedEvent& event) = 0;
    virtual void SubscribeErased(std::type_index type, EventHandler handler) = 0;
    virtual void UnsubscribeErased(std::type_index type, const EventHandler& handler) = 0;
};

}  // namespace Vesk::Shared::Common
