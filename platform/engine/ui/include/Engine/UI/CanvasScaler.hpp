#pragma once
// CanvasScaler: sets its canvas's scaleFactor from the screen size each frame.
#include <Engine/Behaviour.hpp>
#include <Engine/Math.hpp>

namespace Engine::UI {

class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: the factor itself.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize: the resolution the screens were made for.
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 follows the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // The factor for a screen of this size.
    float ComputeScaleFactor(const Vector2& screenSize) const;
    // Writes the factor for the current screen into the canvas on this object.
    void Handle();

    void OnEnable() override { Handle(); }
    void Update() override { Handle(); }
};

}  // namespace Engine::UI
