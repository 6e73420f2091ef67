/*
 * Hooks the UI into the engine's system loop through one static instance: input runs the current
 * event system on unscaled time, and a reset clears event and keyboard state. Repeated Install or
 * Uninstall calls do nothing.
 */
#include "Engine/UI/UiSystem.hpp"

#include <Engine/Time.hpp>

#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/TouchScreenKeyboard.hpp"

namespace Engine::UI {

namespace {
UiSystem& Instance() {
    static UiSystem system;
    return system;
}
}  // namespace

void UiSystem::Install() {
    if (!IsSystemRegistered(Instance())) {
        RegisterSystem(Instance(), kPriority);
    }
}

void UiSystem::Uninstall() {
    if (IsSystemRegistered(Instance())) {
        UnregisterSystem(Instance());
    }
}

void UiSystem::OnInput() { EventSystem::current().Process(Time::unscaledTimeAsDouble()); }

void UiSystem::OnReset() {
    EventSystem::Reset();
    TouchScreenKeyboard::Reset();
}

}  // namespace Engine::UI
