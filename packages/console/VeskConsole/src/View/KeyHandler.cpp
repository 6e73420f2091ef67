/*
 * Turns a held key into repeated presses: one at once, the next after INITIAL_COOLDOWN, then one
 * per REPEAT_COOLDOWN. Each call for a held key subtracts a frame's time, so ask once per key and
 * frame.
 */
#include "Vesk/VeskConsole/View/Scripts/KeyHandler.hpp"

#include "Engine/Input.hpp"
#include "Engine/Time.hpp"

namespace Vesk::VeskConsole {

bool KeyHandler::IsKeyDown(const Engine::KeyCode key) {
    if (Engine::Input::GetKeyUp(key)) {
        cooldown_[key] = 0.0f;
        return false;
    }
    if (Engine::Input::GetKeyDown(key)) {
        cooldown_[key] = INITIAL_COOLDOWN;
        return true;
    }
    if (Engine::Input::GetKey(key)) {
        float& left = cooldown_[key];
        left -= Engine::Time::deltaTime();
        if (left < 0.0f) {
            left = REPEAT_COOLDOWN;
            return true;
        }
    }
    return false;
}

}  // namespace Vesk::VeskConsole
