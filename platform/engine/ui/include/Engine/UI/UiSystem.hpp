#pragma once
// The UI's room in the engine frame: at the input stage (after the input room) the
// event system routes this frame's pointer and key input; Engine::Reset() clears the
// event system and the on-screen keyboard.
#include <Engine/EngineLoop.hpp>

namespace Engine::UI {

class UiSystem final : public IEngineSystem {
public:
    static constexpr int kPriority = 100;

    // Registers the one UI system with the engine loop (once; later calls do nothing).
    static void Install();
    static void Uninstall();

    void OnInput() override;
    void OnReset() override;
};

}  // namespace Engine::UI
