/*
 * Identifies the application's states and the events that move between them, and gives both the
 * names StateMachine puts in its logs and exception texts.
 */
#pragma once
#include <cstdint>

#include "Runtime/EnumTraits.hpp"

namespace Pemble::Shared {

enum class AppStates : std::int32_t { Init = 0, Splash = 1, Meta = 2, Game = 3 };
// An event is not a target state: Play leads to Game, from Init or from Meta.
enum class AppStateEvents : std::int32_t { Init = 0, Splash = 1, Meta = 2, Play = 3 };

}  // namespace Pemble::Shared

RUNTIME_ENUM_NAMES(Pemble::Shared::AppStates, {Pemble::Shared::AppStates::Init, "Init"},
                   {Pemble::Shared::AppStates::Splash, "Splash"}, {Pemble::Shared::AppStates::Meta, "Meta"},
                   {Pemble::Shared::AppStates::Game, "Game"});
RUNTIME_ENUM_NAMES(Pemble::Shared::AppStateEvents, {Pemble::Shared::AppStateEvents::Init, "Init"},
                   {Pemble::Shared::AppStateEvents::Splash, "Splash"},
                   {Pemble::Shared::AppStateEvents::Meta, "Meta"}, {Pemble::Shared::AppStateEvents::Play, "Play"});
