#pragma once
// A script on an animator state that triggers an audio event when an animator enters
// the state (Trigger Enter) or leaves it (Trigger Exit), through the global context's
// IAudioService. The id is passed as it is, blank or not.
//
//   auto trigger = std::make_shared<AnimationAudioTrigger>();
//   trigger->AudioEventId = "Ui/Whoosh";
//   controller->states[1].behaviours.push_back(trigger);
#include <Engine/StateMachineBehaviour.hpp>

#include <cstdint>
#include <string>

namespace Vesk::Shared::EngineCommon {

class AnimationAudioTrigger final : public Engine::StateMachineBehaviour {
public:
    enum class TriggerOnEnum : std::int32_t { Enter = 0, Exit = 1 };

    std::string AudioEventId;
    TriggerOnEnum Trigger = TriggerOnEnum::Enter;

    void OnStateEnter(Engine::Animator& animator, const std::string& stateName) override;
    void OnStateExit(Engine::Animator& animator, const std::string& stateName) override;
};

}  // namespace Vesk::Shared::EngineCommon
