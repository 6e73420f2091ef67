#pragma once
// The game's numbered audio events, as the audio library defines them
// (Vaula::Common::VaulaEventsEnums), and their id for IVaulaAudioService::TriggerEvent.
#include <cstdint>

#include "Vaula/Common/Events/VaulaEventsEnums.hpp"

namespace Vaula::Common {

constexpr std::int32_t ToInt(const VaulaEventsEnums id) noexcept { return static_cast<std::int32_t>(id); }

}  // namespace Vaula::Common
