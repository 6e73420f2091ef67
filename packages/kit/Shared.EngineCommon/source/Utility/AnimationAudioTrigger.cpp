/*
 * Fires the audio event named by AudioEventId when an animator state is entered or left; Trigger
 * selects which of the two moments counts, and the other callback then does nothing.
 */
#include "Vesk/Shared/EngineCommon/Utility/AnimationAudioTrigger.hpp"

#include "Vesk/Shared/Common/Services/AudioService.hpp"

namespace Vesk::Shared::EngineCommon {

void AnimationAudioTrigger::OnStateEnter(Engine::Animator& /*animator*/, const std::string& /*stateName*/) {
    if (Trigger == TriggerOnEnum::Enter) {
        Common::Trigger(Common::AudioEventId(AudioEventId));
    }
}

void AnimationAudioTrigger::OnStateExit(Engine::Animator& /*animator*/, const std::string& /*stateName*/) {
    if (Trigger == TriggerOnEnum::Exit) {
        Common::Trigger(Common::AudioEventId(AudioEventId));
    }
}

}  // namespace Vesk::Shared::EngineCommon
