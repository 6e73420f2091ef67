#pragma once
// Plays a clip on an animation component, stretched or squeezed to a target duration,
// and finishes when the component has stopped playing. A target duration of exactly 0
// finishes on the first step without touching the animation.
#include <Engine/Animation.hpp>
#include <Engine/Ref.hpp>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"

namespace Vesk::Pemble::Shared {

class PlayAnimation : public Coroutine {
public:
    using FinishedHandler = Runtime::Event<>::Handler;

    // The clip at its own length. The clip must not be empty.
    PlayAnimation(Engine::Ref<Engine::Animation> animation, Engine::AnimationClipPtr clip);
    PlayAnimation(Engine::Ref<Engine::Animation> animation, Engine::AnimationClipPtr clip,
                  FinishedHandler onFinished);
    // The component's current clip, over targetDuration seconds.
    PlayAnimation(Engine::Ref<Engine::Animation> animation, float targetDuration);
    PlayAnimation(Engine::Ref<Engine::Animation> animation, float targetDuration, FinishedHandler onFinished);
    // The given clip over targetDuration seconds.
    PlayAnimation(Engine::Ref<Engine::Animation> animation, float targetDuration, Engine::AnimationClipPtr clip);
    PlayAnimation(Engine::Ref<Engine::Animation> animation, float targetDuration, Engine::AnimationClipPtr clip,
                  FinishedHandler onFinished);

    float TargetDuration() const noexcept { return targetDuration_; }
    const Engine::AnimationClipPtr& Clip() const noexcept { return clip_; }
    std::string ToString() const override;

protected:
    void OnStart() override;
    void OnStop() override;
    void Update() override;

private:
    Engine::Ref<Engine::Animation> animation_;
    float targetDuration_;
    Engine::AnimationClipPtr clip_;
};

}  // namespace Vesk::Pemble::Shared
