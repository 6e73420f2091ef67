#pragma once
// Finishes when an event of type T is triggered on the bus after the routine started,
// keeping a copy of it in Message. The handler is subscribed exactly from the start to
// the stop, so a wait stopped before it started never subscribes.
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <concepts>
#include <memory>
#include <optional>
#include <string>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"

namespace Vesk::Pemble::Shared {

template <std::derived_from<::Pemble::Shared::IEvent> T>
class WaitForEvent : public Coroutine {
public:
    // Throws ArgumentNullException for an empty service.
    explicit WaitForEvent(std::shared_ptr<::Pemble::Shared::IEventService> eventService)
        : eventService_(std::move(eventService)) {
        if (!eventService_) {
            throw Runtime::ArgumentNullException("Value cannot be null.", "eventService");
        }
    }
    // A wait dropped while it listens takes its handler off the bus.
    ~WaitForEvent() override { Unsubscribe(); }

    // The event received; empty until then.
    const std::optional<T>& Message() const noexcept { return message_; }

    std::string ToString() const override { return std::string(Runtime::TypeName<WaitForEvent>()); }

protected:
    void OnStart() override {
        eventService_->Subscribe<T>(Handler());
        subscribed_ = true;
    }

    void OnStop() override { Unsubscribe(); }

private:
    // Rebuilt for unsubscribing: equal to the subscribed one by (target, method).
    ::Pemble::Shared::EventDelegate<T> Handler() {
        return ::Pemble::Shared::EventDelegate<T>::template Bind<&WaitForEvent::OnEvent>(this);
    }

    void OnEvent(const T& event) {
        message_ = event;
        Stop();
    }

    void Unsubscribe() {
        if (subscribed_) {
            subscribed_ = false;
            eventService_->Unsubscribe<T>(Handler());
        }
    }

    std::shared_ptr<::Pemble::Shared::IEventService> eventService_;
    std::optional<T> message_;
    bool subscribed_ = false;
};

}  // namespace Vesk::Pemble::Shared
