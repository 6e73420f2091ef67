/*
 * Answers the UI's screen size from one shared record: a provider, when set, is asked on every
 * call and overrides the stored size.
 */
#include "Engine/UI/UiScreen.hpp"

namespace Engine::UI {

namespace {
struct ScreenState {
    Vector2 size{1280.0f, 720.0f};
    std::function<Vector2()> provider;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

Vector2 UiScreen::Size() {
    const ScreenState& state = State();
    return state.provider ? state.provider() : state.size;
}

void UiScreen::SetSize(const float width, const float height) { State().size = Vector2(width, height); }

void UiScreen::SetSizeProvider(std::function<Vector2()> provider) { State().provider = std::move(provider); }

// Drops the provider as well and returns to 1280 by 720.
void UiScreen::Reset() { State() = ScreenState{}; }

}  // namespace Engine::UI
