/*
 * Runs a state machine that picks which clip poses the object. Each Step enters a starting state
 * if there is none, takes at most one transition, advances the state's time and samples its clip.
 * The current state is held by name and looked up again when needed, because state scripts may
 * change the controller while they are being notified. An empty current name means that no state
 * has been entered yet.
 */
#include "Engine/Animator.hpp"

#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Time.hpp"

namespace Engine {

// Returns the first state with the name, or null. The pointer leads into the controller's own
// list, so don't keep it across a call that can run scripts.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (const AnimatorState& state : states) {
        if (state.name == stateName) {
            return &state;
        }
    }
    return nullptr;
}

// Stays set until a transition that tests it is taken or ResetTrigger clears it, however many
// steps that needs.
void Animator::SetTrigger(const std::string& name) { triggers_[name] = true; }
void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }

// A trigger that was never set reads as false, and asking doesn't add an entry. Bools behave
// alike, and floats read as 0.
bool Animator::GetTrigger(const std::string& name) const {
    const auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

void Animator::SetBool(const std::string& name, bool value) { bools_[name] = value; }

bool Animator::GetBool(const std::string& name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::SetFloat(const std::string& name, float value) { floats_[name] = value; }

float Animator::GetFloat(const std::string& name) const {
    const auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

// Jumps to a state without looking at transitions or conditions. The time is a fraction of the
// clip: 0.5 on a clip of 2 seconds starts at 1 second. An unknown name logs a warning and leaves
// the current state running.
bool Animator::Play(std::string_view stateName, float normalizedTime) {
    const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
    if (state == nullptr) {
        Debug::LogWarning(std::string("Animator.Play: State could not be found: ") + std::string(stateName), this);
        return false;
    }
    Enter(*state, normalizedTime);
    // Shows the new pose at once instead of at the next Step.
    ApplyCurrent();
    return true;
}

float Animator::currentNormalizedTime() const {
    const AnimatorState* state = controller ? controller->FindState(current_) : nullptr;
    if (state == nullptr || !state->clip || state->clip->length() <= 0.0f) {
        return 0.0f;
    }
    // Not wrapped, so a looping clip of 2 seconds reads 2.5 after 5 seconds.
    return stateTime_ / state->clip->length();
}

// The order matters to scripts: exit is told while the old state is still current, enter once the
// new name and time are set. After the exit scripts have run, the state reference may no longer be
// valid, so only the copies are used.
void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    // Copied first: an exit or enter script may change the controller's states.
    const std::string entered = state.name;
    const float enteredTime = state.clip ? normalizedTime * state.clip->length() : 0.0f;
    if (!current_.empty()) {
        NotifyExit(current_);
    }
    current_ = entered;
    stateTime_ = enteredTime;
    NotifyEnter(entered);
}

namespace {

// The state's behaviours as they are now, so scripts may edit the list while told.
std::vector<std::shared_ptr<StateMachineBehaviour>> BehavioursOf(const AnimatorControllerPtr& controller,
                                                                 std::string_view stateName) {
    const AnimatorState* state = controller ? controller->FindState(stateName) : nullptr;
    // Returned by value; the shared pointers also keep each behaviour alive until the round of
    // calls is over.
    return state != nullptr ? state->behaviours : std::vector<std::shared_ptr<StateMachineBehaviour>>{};
}

}  // namespace

void Animator::NotifyExit(const std::string& stateName) {
    for (const auto& behaviour : BehavioursOf(controller, stateName)) {
        if (behaviour) {
            behaviour->OnStateExit(*this, stateName);
        }
    }
}

void Animator::NotifyEnter(const std::string& stateName) {
    for (const auto& behaviour : BehavioursOf(controller, stateName)) {
        if (behaviour) {
            behaviour->OnStateEnter(*this, stateName);
        }
    }
}

// Conditions are joined by "and", so an empty list holds. Nothing is changed here: a trigger stays
// set when another condition fails. Needs a controller if the transition has an exit time.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        switch (condition.kind) {
            case AnimatorCondition::Kind::Trigger:
                if (!GetTrigger(condition.parameter)) return false;
                break;
            case AnimatorCondition::Kind::BoolTrue:
                if (!GetBool(condition.parameter)) return false;
                break;
            case AnimatorCondition::Kind::BoolFalse:
                if (GetBool(condition.parameter)) return false;
                break;
            case AnimatorCondition::Kind::FloatGreater:
                // Both float comparisons are strict, so a value equal to the threshold satisfies
                // neither.
                if (!(GetFloat(condition.parameter) > condition.threshold)) return false;
                break;
            case AnimatorCondition::Kind::FloatLess:
                if (!(GetFloat(condition.parameter) < condition.threshold)) return false;
                break;
        }
    }
    // Waits for one full pass of the clip: with 1.2 seconds it fails at 1.19 and holds from 1.2
    // on. State time isn't wrapped, so a looping state keeps passing after its first round.
    // Without a clip the length is 0 and there is nothing to wait for.
    if (transition.hasExitTime) {
        const AnimatorState* state = controller->FindState(current_);
        const float length = state && state->clip ? state->clip->length() : 0.0f;
        if (stateTime_ < length) {
            return false;
        }
    }
    return true;
}

// Clears triggers only; bools and floats keep their values after a transition.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions) {
        if (condition.kind == AnimatorCondition::Kind::Trigger) {
            triggers_[condition.parameter] = false;
        }
    }
}

bool Animator::TryTransition() {
    // Any-state transitions first, then the current state's, each in declaration order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& transition : controller->transitions) {
            // An empty source name stands for any state.
            const bool matches = pass == 0 ? transition.from.empty() : transition.from == current_;
            // An unconditional any-state transition into the current state would restart it at
            // every step. One with conditions may re-enter it.
            if (!matches || (pass == 0 && transition.to == current_ && transition.conditions.empty())) {
                continue;
            }
            if (!ConditionsHold(transition)) {
                continue;
            }
            const AnimatorState* target = controller->FindState(transition.to);
            // Checked before the triggers are consumed, so a transition to an unknown state uses
            // none up.
            if (target == nullptr) {
                continue;
            }
            // Done before Enter, so a trigger that a state script sets again survives for the next
            // step.
            ConsumeTriggers(transition);
            Enter(*target, 0.0f);
            // Leaves the loops at once, as scripts run by Enter may have changed the list being
            // walked.
            return true;
        }
    }
    return false;
}

void Animator::ApplyCurrent() {
    const AnimatorState* state = controller ? controller->FindState(current_) : nullptr;
    if (state == nullptr || !state->clip) {
        return;
    }
    const float length = state->clip->length();
    // Only the sampled time is wrapped; stateTime_ keeps growing for the exit time test and
    // currentNormalizedTime.
    const float t = WrapClipTime(stateTime_, length, state->loop ? WrapMode::Loop : WrapMode::ClampForever);
    state->clip->SampleAnimation(gameObject(), t);
}

void Animator::Step(float deltaTime) {
    if (!controller || controller->states.empty()) {
        return;
    }
    if (current_.empty()) {
        const AnimatorState* first = controller->FindState(controller->defaultState);
        // If the default name matches no state, the first in the list is used.
        Enter(first != nullptr ? *first : controller->states.front(), 0.0f);
    }
    // One transition a step, as a state machine without blending would take it.
    TryTransition();
    // Looked up after the transition, so a state entered in this step already advances by the full
    // delta. Both speeds multiply: 0.1 seconds at 2 and 0.5 advance 0.1.
    const AnimatorState* state = controller->FindState(current_);
    if (state != nullptr) {
        stateTime_ += deltaTime * speed * state->speed;
    }
    ApplyCurrent();
}

// The next Step starts over from the default state. No exit script is told, and parameters keep
// their values.
void Animator::OnEnable() {
    current_.clear();
    stateTime_ = 0.0f;
}

void Animator::Update() { Step(Time::deltaTime()); }

// Parameters, current state and state time are not carried over.
Component* Animator::CloneTo(GameObject& target) const {
    auto& copy = target.AddComponent<Animator>();
    copy.controller = controller;
    copy.speed = speed;
    return &copy;
}

}  // namespace Engine
