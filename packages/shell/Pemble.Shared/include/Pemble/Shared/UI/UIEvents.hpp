#pragma once
// Bus events of a panel shown or hidden, by id.
#include "Pemble/Shared/Services/IEvent.hpp"

namespace Pemble::Shared {

template <typename K>
struct UIShownEvent : IEvent {
    explicit UIShownEvent(K id) : id(id) {}
    K id;
};

template <typename K>
struct UIHideEvent : IEvent {
    explicit UIHideEvent(K id) : id(id) {}
    K id;
};

}  // namespace Pemble::Shared
