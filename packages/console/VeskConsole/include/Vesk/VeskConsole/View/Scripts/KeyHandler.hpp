#pragma once
// Key repeat for the panel's command line: true on the frame a key goes down, then after
// 0.3 s held, then every 0.1 s; asked once a frame per key.
#include <map>

#include "Engine/KeyCode.hpp"

namespace Vesk::VeskConsole {

class KeyHandler {
public:
    static constexpr float INITIAL_COOLDOWN = 0.3f;
    static constexpr float REPEAT_COOLDOWN = 0.1f;

    bool IsKeyDown(Engine::KeyCode key);

private:
    std::map<Engine::KeyCode, float> cooldown_;
};

}  // namespace Vesk::VeskConsole
