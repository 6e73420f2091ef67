/*
 * Keeps a list of named states, each pairing a clip with its own clock, and poses the object from
 * those that are enabled. Play only picks a state and resets clocks; the pose changes when Step or
 * Sample applies a state. Update first settles a pending automatic start, then passes the frame's
 * time to Step, which advances, applies and finally retires the states.
 */
#include "Engine/Animation.hpp"

#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Time.hpp"
#include "Runtime/Exceptions.hpp"

namespace Engine {

AnimationState::AnimationState(std::string name, AnimationClipPtr clip) : name_(std::move(name)), clip_(std::move(clip)) {}

// Time is not wrapped, so a looping state 3 seconds into a 2 second clip gives 1.5. A zero length
// gives 0 instead of dividing by it.
float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

// The state's own mode wins, then the clip's, then Once, so callers never get Default back.
WrapMode AnimationState::effectiveWrapMode() const {
    if (wrapMode != WrapMode::Default) {
        return wrapMode;
    }
    return clip_ && clip_->wrapMode != WrapMode::Default ? clip_->wrapMode : WrapMode::Once;
}

void Animation::AddClip(AnimationClipPtr newClip, const std::string& name) {
    if (!newClip) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "clip");
    }
    for (auto& state : states_) {
        if (state->name() == name) {
            // The replacement keeps its place in the list but starts disabled at time 0, and
            // pointers to the old state are no longer valid.
            state = std::make_unique<AnimationState>(name, std::move(newClip));
            return;
        }
    }
    states_.push_back(std::make_unique<AnimationState>(name, std::move(newClip)));
}

void Animation::RemoveClip(const std::string& name) {
    std::erase_if(states_, [&name](const auto& state) { return state->name() == name; });
}

AnimationState* Animation::operator[](std::string_view name) {
    for (auto& state : states_) {
        if (state->name() == name) {
            return state.get();
        }
    }
    return nullptr;
}

void Animation::EnsureDefaultState() {
    // Matching is by name alone: a state already filed under the clip's name is kept, whichever
    // clip it holds.
    if (clip && (*this)[clip->name] == nullptr) {
        AddClip(clip, clip->name);
    }
}

bool Animation::Play() {
    EnsureDefaultState();
    if (!clip) {
        return false;
    }
    return Play(clip->name);
}

bool Animation::Play(std::string_view name) {
    // Lets the default clip be played by name even if it was assigned after Awake.
    EnsureDefaultState();
    AnimationState* target = (*this)[name];
    if (target == nullptr) {
        Debug::LogWarning(std::string("The animation state ") + std::string(name) +
                              " could not be played because it couldn't be found!",
                          this);
        // Nothing has been touched yet, so a failed call leaves the running states playing.
        return false;
    }
    for (auto& state : states_) {
        if (state.get() != target) {
            state->enabled = false;
            state->time = 0.0f;
        }
    }
    // The component's mode is written into the state and stays there for later plays; a state with
    // a mode of its own keeps it.
    if (wrapMode != WrapMode::Default && target->wrapMode == WrapMode::Default) {
        target->wrapMode = wrapMode;
    }
    target->enabled = true;
    target->time = 0.0f;
    return true;
}

void Animation::Stop() {
    for (auto& state : states_) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = (*this)[name]) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

void Animation::Rewind() {
    for (auto& state : states_) {
        state->time = 0.0f;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* state = (*this)[name]) {
        state->time = 0.0f;
    }
}

void Animation::ApplyState(const AnimationState& state) {
    if (!state.clip()) {
        return;
    }
    const float t = WrapClipTime(state.time, state.length(), state.effectiveWrapMode());
    state.clip()->SampleAnimation(gameObject(), t);
}

void Animation::Sample() {
    // States are applied in list order, without moving their clocks.
    for (const auto& state : states_) {
        if (state->enabled) {
            ApplyState(*state);
        }
    }
}

bool Animation::isPlaying() const {
    for (const auto& state : states_) {
        if (state->enabled) {
            return true;
        }
    }
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& state : states_) {
        if (state->name() == name) {
            return state->enabled;
        }
    }
    return false;
}

void Animation::Step(float deltaTime) {
    for (auto& state : states_) {
        if (!state->enabled) {
            continue;
        }
        state->time += deltaTime * state->speed;
        const WrapMode mode = state->effectiveWrapMode();
        const float len = state->length();
        const bool ends = mode == WrapMode::Once || mode == WrapMode::Default;
        // With length 1, a state at 0.95 stepped by 0.1 reaches 1.05, is set to 1 for its last
        // pose, then disabled and rewound. A negative speed ends at 0 instead, so backward play
        // needs a time above 0 first.
        if (ends && (state->time >= len || state->time < 0.0f)) {
            // A clip that plays once ends on its last frame, then stops and rewinds.
            state->time = state->time < 0.0f ? 0.0f : len;
            ApplyState(*state);
            state->enabled = false;
            state->time = 0.0f;
            continue;
        }
        // Looping and holding modes stay enabled and their time keeps growing; ApplyState wraps it
        // for sampling only.
        ApplyState(*state);
    }
}

void Animation::Awake() { EnsureDefaultState(); }

// Starting waits for the first Update after enabling, so code that adds the
// component and then gives it its clip has it in place.
void Animation::OnEnable() { autoPlayPending_ = playAutomatically; }

void Animation::Update() {
    if (autoPlayPending_) {
        // Cleared whether or not playback starts, so a clip assigned after this Update waits for
        // an explicit Play. A state already playing is not restarted.
        autoPlayPending_ = false;
        if (playAutomatically && clip && !isPlaying()) {
            Play();
        }
    }
    Step(Time::deltaTime());
}

Component* Animation::CloneTo(GameObject& target) const {
    auto& copy = target.AddComponent<Animation>();
    copy.clip = clip;
    copy.playAutomatically = playAutomatically;
    copy.wrapMode = wrapMode;
    // Clip objects are shared with the copy, but each state is new: speed and wrap mode carry
    // over, while the clock and enabled flag do not.
    for (const auto& state : states_) {
        copy.AddClip(state->clip(), state->name());
        AnimationState* s = copy[state->name()];
        s->speed = state->speed;
        s->wrapMode = state->wrapMode;
    }
    return &copy;
}

}  // namespace Engine
