#pragma once
// A state machine of animation clips driven by parameters: triggers (consumed by the
// transition they fire), bools, floats. Each state plays a clip; transitions move
// between states when their conditions hold, or when the state's clip has ended.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/AnimationClip.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/StateMachineBehaviour.hpp"

namespace Engine {

struct AnimatorCondition {
    enum class Kind { Trigger, BoolTrue, BoolFalse, FloatGreater, FloatLess };
    Kind kind = Kind::Trigger;
    std::string parameter;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    // Empty: from any state (checked before the current state's own transitions).
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Wait until the source state's clip has played to its end once.
    bool hasExitTime = false;
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;
    float speed = 1.0f;
    // Looping states wrap their clip; others hold the last frame.
    bool loop = false;
    // Told when an animator enters and leaves this state, in this order.
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours{};
};

// The states, transitions and parameters an Animator runs; shared between objects.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // The first state when empty.
    std::string defaultState;

    const AnimatorState* FindState(std::string_view stateName) const;
};

using AnimatorControllerPtr = std::shared_ptr<AnimatorController>;

class Animator : public Behaviour {
public:
    Animator() = default;

    AnimatorControllerPtr controller;
    float speed = 1.0f;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Jumps to the state at a normalised time (0 = its start); false (and a warning)
    // when the controller has no such state.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);

    // The current state's name, or "" before the first frame / without a controller.
    const std::string& currentStateName() const { return current_; }
    bool IsInState(std::string_view stateName) const { return current_ == stateName; }
    // Seconds into the current state divided by its clip's length.
    float currentNormalizedTime() const;

    // Takes transitions that are due, advances the current state by `deltaTime` and
    // applies its clip; Update calls it with the frame's game time.
    void Step(float deltaTime);

    void OnEnable() override;
    void Update() override;
    Component* CloneTo(GameObject& target) const override;

private:
    void Enter(const AnimatorState& state, float normalizedTime);
    void NotifyExit(const std::string& stateName);
    void NotifyEnter(const std::string& stateName);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    bool TryTransition();
    void ApplyCurrent();

    std::string current_;
    float stateTime_ = 0.0f;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace Engine
