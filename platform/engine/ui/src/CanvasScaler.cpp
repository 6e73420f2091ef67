/*
 * Derives a scale factor from the screen size and stores it in the Canvas on the same object,
 * which calls Handle() before it lays itself out.
 */
#include "Engine/UI/CanvasScaler.hpp"

#include <algorithm>
#include <cmath>

#include <Engine/GameObject.hpp>

#include "Engine/UI/Canvas.hpp"
#include <Engine/Screen.hpp>

namespace Engine::UI {

float CanvasScaler::ComputeScaleFactor(const Vector2& screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    // Keeps zero sizes away from the divisions and logarithms below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float widthRatio = screenSize.x / referenceResolution.x;
    const float heightRatio = screenSize.y / referenceResolution.y;
    switch (screenMatchMode) {
        // For 1920 x 720 against a 1280 x 720 reference the ratios are 1.5 and 1: Expand takes 1,
        // Shrink takes 1.5.
        case ScreenMatchMode::Expand:
            return std::min(widthRatio, heightRatio);
        case ScreenMatchMode::Shrink:
            return std::max(widthRatio, heightRatio);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blend in log space so a match of 0.5 treats doubling and halving alike.
            const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logWidth = std::log2(widthRatio);
            const float logHeight = std::log2(heightRatio);
            // Ratios 2 and 0.5 have logs 1 and -1; a match of 0.5 blends them to 0, so the scale
            // is 1.
            return std::exp2(logWidth + (logHeight - logWidth) * match);
        }
    }
}

void CanvasScaler::Handle() {
    Canvas* const canvas = GetComponent<Canvas>();
    if (canvas == nullptr || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) {
        return;
    }
    canvas->SetScaleFactor(ComputeScaleFactor(Screen::size()));
}

}  // namespace Engine::UI
