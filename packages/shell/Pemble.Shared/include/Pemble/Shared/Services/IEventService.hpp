#pragma once
// The application's type-keyed event bus. A handler subscribed for T runs for every T
// triggered, on the publisher's thread, inside the publisher's call. The key is the type
// the caller names, never the run-time type of the value.
#include <concepts>
#include <memory>
#include <typeindex>

#include "Pemble/Shared/Services/IEvent.hpp"
#include "Runtime/Delegate.hpp"

namespace Pemble::Shared {

template <typename T>
using EventDelegate = Runtime::Delegate<void(const T&)>;

// A handler with its event type erased; compares equal by the delegate's identity.
class ErasedEventHandler {
public:
    template <typename T>
    static ErasedEventHandler Of(const EventDelegate<T>& handler) {
        ErasedEventHandler erased;
        erased.delegate_ = std::make_shared<const EventDelegate<T>>(handler);
        erased.equals_ = [](const void* a, const void* b) {
            return *static_cast<const EventDelegate<T>*>(a) == *static_cast<const EventDelegate<T>*>(b);
        };
        erased.invoke_ = [](const void* delegate, const void* event) {
            (*static_cast<const EventDelegate<T>*>(delegate))(*static_cast<const T*>(event));
        };
        return erased;
    }

    bool operator==(const ErasedEventHandler& other) const {
        return equals_ == other.equals_ && equals_(delegate_.get(), other.delegate_.get());
    }

    void Invoke(const void* event) const { invoke_(delegate_.get(), event); }

private:
    std::shared_ptr<const void> delegate_;
    bool (*equals_)(const void*, const void*) = nullptr;
    void (*invoke_)(const void*, const void*) = nullptr;
};

class IEventService {
public:
    virtual ~IEventService() = default;

    template <std::derived_from<IEvent> T>
    void Subscribe(const EventDelegate<T>& eventDelegate) {
        SubscribeErased(typeid(T), ErasedEventHandler::Of<T>(eventDelegate));
    }

    template <std::derived_from<IEvent> T>
    void Unsubscribe(const EventDelegate<T>& eventDelegate) {
        UnsubscribeErased(typeid(T), ErasedEventHandler::Of<T>(eventDelegate));
    }

    // The handlers receive the publisher's value read-only: none can change it.
    template <std::derived_from<IEvent> T>
    void Trigger(const T& event) {
        TriggerErased(typeid(T), &event);
    }

protected:
    virtual void SubscribeErased(std::type_index type, ErasedEventHandler handler) = 0;
    virtual void UnsubscribeErased(std::type_index type, const ErasedEventHandler& handler) = 0;
    virtual void TriggerErased(std::type_index type, const void* event) = 0;
};

}  // namespace Pemble::Shared
