#pragma once
#include <cstdint>

#include "Vesk/Shared/Common/EventBus/IEvent.hpp"

namespace Vesk::Shared::EngineCommon::Services {

// Published on the kit's bus when a login that finished late has given the core user id.
class LateLoginFinishedEvent final : public Common::IEvent {
public:
    explicit LateLoginFinishedEvent(const std::int64_t coreUserId) : CoreUserId(coreUserId) {}

    std::int64_t CoreUserId;
};

}  // namespace Vesk::Shared::EngineCommon::Services
