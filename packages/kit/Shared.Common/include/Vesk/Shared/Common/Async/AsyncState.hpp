#pragma once
#include <Runtime/EnumTraits.hpp>

#include <cstdint>

namespace Vesk::Shared::Common {

// Every operation starts in progress and finishes exactly once, as succeeded or failed.
enum class AsyncState : std::int32_t { InProgress = 0, Succeeded = 1, Failed = 2 };

}  // namespace Vesk::Shared::Common

RUNTIME_ENUM_NAMES(Vesk::Shared::Common::AsyncState, {Vesk::Shared::Common::AsyncState::InProgress, "InProgress"},
                   {Vesk::Shared::Common::AsyncState::Succeeded, "Succeeded"},
                   {Vesk::Shared::Common::AsyncState::Failed, "Failed"});
