#pragma once
// How a level ends: the game system raises it, the level controller answers it.
// The level controller (GameManager) names it GameManager::EndGameCondition.
#include <cstdint>

#include "Runtime/EnumTraits.hpp"

namespace Pemble::Tiles {

enum class EndGameCondition : std::int32_t { Win = 0, LoseOutOfTime = 1, LoseOutOfSpace = 2 };

}  // namespace Pemble::Tiles

RUNTIME_ENUM_NAMES(Pemble::Tiles::EndGameCondition, {Pemble::Tiles::EndGameCondition::Win, "Win"},
                   {Pemble::Tiles::EndGameCondition::LoseOutOfTime, "LoseOutOfTime"},
                   {Pemble::Tiles::EndGameCondition::LoseOutOfSpace, "LoseOutOfSpace"});
