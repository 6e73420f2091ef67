#pragma once
// A script attached to one state of an animator controller: the Animator calls
// OnStateEnter when it enters that state and OnStateExit when it leaves it (also when
// it re-enters the same state through Play). A controller is shared between animators,
// so one behaviour object hears every animator that runs the controller.
#include <string>

namespace Engine {

class Animator;
struct AnimatorState;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const std::string& /*stateName*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const std::string& /*stateName*/) {}
};

}  // namespace Engine
