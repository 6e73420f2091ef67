#pragma once
// Finishes on the first step at which the engine object has been destroyed (an empty
// handle counts as destroyed).
#include <Engine/Object.hpp>
#include <Engine/Ref.hpp>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"

namespace Vesk::Pemble::Shared {

class WaitUntilDestroyed : public Coroutine {
public:
    explicit WaitUntilDestroyed(Engine::Ref<Engine::Object> target) : target_(target) {}

    std::string ToString() const override;

protected:
    void Update() override;

private:
    Engine::Ref<Engine::Object> target_;
};

}  // namespace Vesk::Pemble::Shared
