#pragma once
#include <SDL_keycode.h>

#include "Engine/KeyCode.hpp"

namespace Engine {

// The engine's key for an SDL key; None for keys the engine has no name for.
KeyCode MapSdlKey(SDL_Keycode key);

}  // namespace Engine
