#pragma once
// Finishes when the button is clicked after the routine started. The click listener
// lives exactly from the start to the stop, so a wait stopped before it started never
// listens.
#include <Engine/Ref.hpp>
#include <Engine/UI/Button.hpp>

#include "Pemble/Shared/Coroutines/Coroutine.hpp"

namespace Vesk::Pemble::Shared {

class WaitForButtonClick : public Coroutine {
public:
    // Throws ArgumentNullException for an empty or destroyed button.
    explicit WaitForButtonClick(Engine::Ref<Engine::UI::Button> button);
    // A wait dropped while it listens removes its listener.
    ~WaitForButtonClick() override;

    std::string ToString() const override;

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void RemoveListener();

    Engine::Ref<Engine::UI::Button> button_;
    Engine::UI::ListenerId listener_ = 0;
};

}  // namespace Vesk::Pemble::Shared
