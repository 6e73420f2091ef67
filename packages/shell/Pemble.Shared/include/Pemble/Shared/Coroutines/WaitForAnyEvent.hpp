#pragma once
// Finishes when an event of any of its types is triggered on the bus, keeping a copy of
// that event in Message. Types are added with Add<T>() before the routine starts; a type
// added after the start is not listened to.
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"
#include "Pemble/Shared/Services/IEventService.hpp"

namespace Vesk::Pemble::Shared {

class WaitForAnyEvent : public Coroutine {
public:
    // Throws ArgumentNullException for an empty service.
    explicit WaitForAnyEvent(std::shared_ptr<::Pemble::Shared::IEventService> eventService);
    // A wait dropped while it listens takes its handlers off the bus.
    ~WaitForAnyEvent() override;

    template <std::derived_from<::Pemble::Shared::IEvent> T>
    WaitForAnyEvent& Add() {
        subscribeActions_.push_back([this] { eventService_->Subscribe<T>(Handler<T>()); });
        unsubscribeActions_.push_back([this] { eventService_->Unsubscribe<T>(Handler<T>()); });
        return *this;
    }

    // The event received (a copy of the T triggered); empty until then.
    const std::any& Message() const noexcept { return message_; }
    // The received event as a T, or nullptr when none was received or it is another type.
    template <typename T>
    const T* MessageAs() const noexcept {
        return std::any_cast<T>(&message_);
    }

    std::string ToString() const override;

protected:
    void OnStart() override;
    void OnStop() override;

private:
    template <typename T>
    ::Pemble::Shared::EventDelegate<T> Handler() {
        return ::Pemble::Shared::EventDelegate<T>::template Bind<&WaitForAnyEvent::OnEvent<T>>(this);
    }

    template <typename T>
    void OnEvent(const T& event) {
        message_ = event;
        Stop();
    }

    void Unsubscribe();

    std::shared_ptr<::Pemble::Shared::IEventService> eventService_;
    std::vector<std::function<void()>> subscribeActions_;
    std::vector<std::function<void()>> unsubscribeActions_;
    std::any message_;
    bool subscribed_ = false;
};

}  // namespace Vesk::Pemble::Shared
