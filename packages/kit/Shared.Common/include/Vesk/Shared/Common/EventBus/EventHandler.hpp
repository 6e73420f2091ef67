#pragma once
// The bus's type-erased forms of a handler and of a published message, so decorators
// can be stacked behind one virtual interface while callers stay typed.
#include <Runtime/Delegate.hpp>

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "Vesk/Shared/Common/EventBus/IEvent.hpp"

namespace Vesk::Shared::Common {

// A handler of one event type.
template <typename T>
using EventHandlerOf = Runtime::Delegate<void(const T&)>;

// A handler of some event type. Two are equal when they wrap equal delegates of the same
// type (the same function bound to the same object).
class EventHandler {
public:
    template <EventType T>
    static EventHandler Of(EventHandlerOf<T> handler) {
        EventHandler erased;
        erased.delegate_ = std::make_shared<const EventHandlerOf<T>>(std::move(handler));
        erased.invoke_ = [](const void* delegate, const IEvent& message) {
            (*static_cast<const EventHandlerOf<T>*>(delegate))(static_cast<const T&>(message));
        };
        erased.equals_ = [](const void* a, const void* b) {
            return *static_cast<const EventHandlerOf<T>*>(a) == *static_cast<const EventHandlerOf<T>*>(b);
        };
        return erased;
    }

    // message must be of the handler's event type (the bus keys handlers by it).
    void operator()(const IEvent& message) const { invoke_(delegate_.get(), message); }

    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.equals_ == b.equals_ && a.equals_(a.delegate_.get(), b.delegate_.get());
    }

private:
    EventHandler() = default;

    std::shared_ptr<const void> delegate_;
    void (*invoke_)(const void*, const IEvent&) = nullptr;
    bool (*equals_)(const void*, const void*) = nullptr;
};

// A message on its way through the bus: the type it was published as (which selects the
// handlers), the message, and how to keep a copy of it for later delivery.
struct PublishedEvent {
    std::type_index type;
    const IEvent& message;
    std::shared_ptr<const IEvent> (*copy)(const IEvent&);

    template <EventType T>
    static PublishedEvent Of(const T& message) {
        return {std::type_index(typeid(T)), message,
                [](const IEvent& original) -> std::shared_ptr<const IEvent> {
                    return std::make_shared<const T>(static_cast<const T&>(original));
                }};
    }

    // The message as T when it was published as T; nullptr otherwise.
    template <EventType T>
    const T* As() const {
        return type == std::type_index(typeid(T)) ? &static_cast<const T&>(message) : nullptr;
    }
};

}  // namespace Vesk::Shared::Common
