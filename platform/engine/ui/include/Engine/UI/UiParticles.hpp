#pragma once
// UiParticles: draws the ParticleSystem on its own object through the UI painter, in
// the canvas's drawing order (over the graphics before it, under those after it),
// instead of through the world cameras. Particles live in the canvas's world space,
// which for screen-space canvases is screen pixels: positions, speeds and sizes are
// pixels at scale 1, and the object's world scale (the canvas scale factor) scales
// the sizes. Each particle is a small disc in its current colour; it takes no pointers.
//
//   GameObject& fx = UI::CreateUiObject("Sparkle", hudRect);
//   ParticleSystem& system = fx.AddComponent<ParticleSystem>();
//   fx.AddComponent<UI::UiParticles>();
#include <Engine/ParticleSystem.hpp>
#include <Engine/Ref.hpp>

#include "Engine/UI/Graphic.hpp"

namespace Engine::UI {

class UiParticles : public Graphic {
public:
    UiParticles();

    // The system drawn: the one on this object, looked up when enabled.
    ParticleSystem* particleSystem() const { return system_.Get(); }

    bool Raycast(const Vector2& screenPoint) const override;
    void Paint(Painter& painter, const Color& tint) const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<ParticleSystem> system_;
};

}  // namespace Engine::UI
