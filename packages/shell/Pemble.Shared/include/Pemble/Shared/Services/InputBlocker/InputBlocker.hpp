#pragma once
// InputBlocker: a full-screen object that swallows touches while active. Starts unblocked.
#include <Engine/Behaviour.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

#include "Pemble/Shared/Services/InputBlocker/IInputBlocker.hpp"

namespace Pemble::Shared {

class InputBlocker : public Engine::Behaviour, public IInputBlocker {
public:
    Engine::Ref<Engine::GameObject> blockingObject;

    void Awake() override { AllowInput(); }
    void BlockInput() override;
    void AllowInput() override;
};

}  // namespace Pemble::Shared
