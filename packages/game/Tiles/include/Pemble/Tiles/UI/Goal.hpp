#pragma once
// Goal: the HUD widget of one goal: the kind's picture, the number still to bring to the
// tray, and the effects and animation played as it counts down and clears.
#include <cstdint>

#include "Engine/Animation.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Ref.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/Text.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"

namespace Pemble::Tiles {

class Goal : public Engine::Behaviour {
public:
    Tag GoalTag = Tag::None;
    std::int32_t GoalNum = 0;
    Engine::Ref<Engine::UI::Image> GoalImage;
    Engine::Ref<Engine::UI::Text> GoalText;
    Engine::Ref<Engine::ParticleSystem> GoalUpdateVfx;
    Engine::Ref<Engine::ParticleSystem> GoalClearedVfx;
    Engine::Ref<Engine::Animation> ClearedAnim;
    // Played on every count-down: a short pulse of the widget.
    Engine::Ref<Engine::Animation> UpdateAnim;
    float ClearedAnimDuration = 1.2f;
};

}  // namespace Pemble::Tiles
