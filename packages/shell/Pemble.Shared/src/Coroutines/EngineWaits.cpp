/*
 * Turns a button click and an animation's playback into coroutines. Each hooks into the engine in
 * OnStart and undoes that in OnStop, so stopping one early leaves no listener or playing animation
 * behind. The engine objects can be destroyed during the wait, so the later steps test their Ref
 * before using it.
 */
#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include "Pemble/Shared/Coroutines/PlayAnimation.hpp"
#include "Pemble/Shared/Coroutines/WaitForButtonClick.hpp"

namespace Vesk::Pemble::Shared {

WaitForButtonClick::WaitForButtonClick(Engine::Ref<Engine::UI::Button> button) : button_(button) {
    if (!button_) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "button");
    }
}

// The listener captures this, so it has to be removed even when the wait is dropped while still
// running.
WaitForButtonClick::~WaitForButtonClick() { RemoveListener(); }

void WaitForButtonClick::OnStart() {
    // A button destroyed before the start is never clicked.
    if (button_) {
        // The wait ends inside the click callback, without waiting for another update.
        listener_ = button_->onClick.AddListener([this] { Stop(); });
    }
}

void WaitForButtonClick::OnStop() { RemoveListener(); }

void WaitForButtonClick::RemoveListener() {
    // A listener_ of 0 means none is registered, so the destructor's call after OnStop does
    // nothing. A destroyed button is skipped.
    if (listener_ != 0 && button_) {
        button_->onClick.RemoveListener(listener_);
    }
    listener_ = 0;
}

std::string WaitForButtonClick::ToString() const { return std::string(Runtime::TypeName<WaitForButtonClick>()); }

namespace {

Engine::Ref<Engine::Animation> CheckedAnimation(Engine::Ref<Engine::Animation> animation) {
    if (!animation) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "animation");
    }
    return animation;
}

Engine::AnimationClipPtr CheckedClip(Engine::AnimationClipPtr clip) {
    if (!clip) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "clip");
    }
    return clip;
}

}  // namespace

// The clip is checked before its length is read. Its own length as the target gives a speed of 1.
PlayAnimation::PlayAnimation(Engine::Ref<Engine::Animation> animation, Engine::AnimationClipPtr clip)
    : PlayAnimation(animation, CheckedClip(clip)->length(), clip) {}

PlayAnimation::PlayAnimation(Engine::Ref<Engine::Animation> animation, Engine::AnimationClipPtr clip,
                             FinishedHandler onFinished)
    : PlayAnimation(animation, CheckedClip(clip)->length(), clip, std::move(onFinished)) {}

// Reads the clip through animation_, which must therefore be declared before clip_. The animation
// may have no clip yet; that is reported only at the start.
PlayAnimation::PlayAnimation(Engine::Ref<Engine::Animation> animation, const float targetDuration)
    : animation_(CheckedAnimation(animation)), targetDuration_(targetDuration), clip_(animation_->clip) {}

PlayAnimation::PlayAnimation(Engine::Ref<Engine::Animation> animation, const float targetDuration,
                             FinishedHandler onFinished)
    : PlayAnimation(animation, targetDuration) {
    Done += std::move(onFinished);
}

PlayAnimation::PlayAnimation(Engine::Ref<Engine::Animation> animation, const float targetDuration,
                             Engine::AnimationClipPtr clip)
    : animation_(CheckedAnimation(animation)), targetDuration_(targetDuration), clip_(CheckedClip(std::move(clip))) {}

PlayAnimation::PlayAnimation(Engine::Ref<Engine::Animation> animation, const float targetDuration,
                             Engine::AnimationClipPtr clip, FinishedHandler onFinished)
    : PlayAnimation(animation, targetDuration, std::move(clip)) {
    Done += std::move(onFinished);
}

void PlayAnimation::OnStart() {
    // Ends at once without playing, as the speed below would divide by zero. Done is still
    // invoked.
    if (targetDuration_ == 0.0f) {
        Stop();
        return;
    }
    Engine::Animation& animation = *animation_;
    if (!clip_) {
        throw Runtime::InvalidOperationException("The animation has no clip to play.");
    }
    animation.clip = clip_;
    // The clip's state must exist before its speed is set.
    if (animation.GetState(clip_->name) == nullptr) {
        animation.AddClip(clip_, clip_->name);
    }
    // A clip of 2 seconds with a target of 0.5 gets speed 4. The speed is set on all states of the
    // animation, not only on this clip's.
    const float speed = animation.clip->length() / targetDuration_;
    for (const auto& state : animation.states()) {
        state->speed = speed;
    }
    animation.Sample();
    animation.Play();
}

void PlayAnimation::Update() {
    // A destroyed animation ends the wait too, as it would never report an end.
    if (!animation_ || !animation_->isPlaying()) {
        Stop();
    }
}

void PlayAnimation::OnStop() {
    // After a natural end nothing is playing any more, so this matters when the coroutine is
    // stopped early.
    if (animation_ && animation_->isPlaying()) {
        animation_->Stop();
    }
}

std::string PlayAnimation::ToString() const { return std::string(Runtime::TypeName<PlayAnimation>()); }

}  // namespace Vesk::Pemble::Shared
