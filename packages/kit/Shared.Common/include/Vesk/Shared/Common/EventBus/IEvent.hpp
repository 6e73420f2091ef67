#pragma once
#include <concepts>

namespace Vesk::Shared::Common {

// Marker of the kit's bus events. Polymorphic, so a bus can find a message's run-time
// type (PublishAny).
class IEvent {
public:
    virtual ~IEvent() = default;
};

template <typename T>
concept EventType = std::derived_from<T, IEvent> && std::copy_constructible<T>;

}  // namespace Vesk::Shared::Common
