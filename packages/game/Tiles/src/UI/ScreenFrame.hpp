#pragma once
// The screens and the popups are laid out on a 720 x 1280 portrait frame. ScreenFrame
// keeps that frame centred in its parent (the root, stretched over the canvas) and scales
// it to fit, so the layout fills the screen whatever reference size the canvas has.
#include "Engine/Behaviour.hpp"
#include "Engine/Math.hpp"
#include "Runtime/TypeName.hpp"

namespace Pemble::Tiles {

class ScreenFrame : public Engine::Behaviour {
public:
    static constexpr float DesignWidth = 720.0f;
    static constexpr float DesignHeight = 1280.0f;

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

    // Sizes the frame to the design and scales it to the largest size that fits.
    void Fit();
};

}  // namespace Pemble::Tiles

RUNTIME_TYPE_NAME(Pemble::Tiles::ScreenFrame, "Pemble.Tiles.ScreenFrame");
