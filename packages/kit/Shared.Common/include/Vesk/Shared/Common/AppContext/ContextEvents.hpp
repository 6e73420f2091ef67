#pragma once
#include "Vesk/Shared/Common/EventBus/IEvent.hpp"

namespace Vesk::Shared::Common::Events {

// Published on a context's bus when its start-up begins and when it has ended.
class ContextInitializationStarted final : public IEvent {};
class ContextInitializationFinished final : public IEvent {};

}  // namespace Vesk::Shared::Common::Events
