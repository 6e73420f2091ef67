#pragma once
// Plays animation clips on its object: one state per clip, advanced by game time in
// Update and applied to the object and its children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/AnimationClip.hpp"
#include "Engine/Behaviour.hpp"

namespace Engine {

class AnimationState {
public:
    AnimationState(std::string name, AnimationClipPtr clip);

    const std::string& name() const { return name_; }
    const AnimationClipPtr& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }

    // Seconds since the state started; not wrapped.
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 1.0f;
    bool enabled = false;
    // Default: the clip's own wrap mode.
    WrapMode wrapMode = WrapMode::Default;

    float normalizedTime() const;
    void SetNormalizedTime(float t) { time = t * length(); }
    WrapMode effectiveWrapMode() const;

private:
    std::string name_;
    AnimationClipPtr clip_;
};

class Animation : public Behaviour {
public:
    Animation() = default;

    // The default clip, played by Play() and on enable when playAutomatically.
    AnimationClipPtr clip;
    bool playAutomatically = true;
    // Default: each clip's own wrap mode.
    WrapMode wrapMode = WrapMode::Default;

    // Adds (or replaces) a state named `name` for the clip; a null clip is refused
    // with ArgumentNullException.
    void AddClip(AnimationClipPtr clip, const std::string& name);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(states_.size()); }
    // The state of a clip by name, or nullptr.
    AnimationState* operator[](std::string_view name);
    AnimationState* GetState(std::string_view name) { return (*this)[name]; }
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

    // Plays the default clip from its start, stopping the others; false when there
    // is no default clip.
    bool Play();
    // Plays the named clip from its start, stopping the others; false (and a
    // warning) when there is no clip of that name.
    bool Play(std::string_view name);
    // Stops every state and rewinds it to the start; the object keeps its pose.
    void Stop();
    void Stop(std::string_view name);
    // Sets every state's time (or the named one's) back to 0.
    void Rewind();
    void Rewind(std::string_view name);
    // Applies the enabled states at their current times now.
    void Sample();

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Advances by `deltaTime` seconds and applies the result; Update calls it with
    // the frame's game time.
    void Step(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    Component* CloneTo(GameObject& target) const override;

private:
    void EnsureDefaultState();
    void ApplyState(const AnimationState& state);

    std::vector<std::unique_ptr<AnimationState>> states_;
    bool autoPlayPending_ = false;
};

}  // namespace Engine
