/*
 * Fits the design frame into its parent with one scale for both axes, so nothing is distorted.
 */
#include "ScreenFrame.hpp"

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiObjects.hpp"

namespace Pemble::Tiles {

void ScreenFrame::Fit() {
    Engine::UI::RectTransform* const frame = Engine::UI::GetRectTransform(gameObject());
    auto* const parent = frame != nullptr ? dynamic_cast<Engine::UI::RectTransform*>(frame->parent()) : nullptr;
    if (parent == nullptr) {
        return;
    }
    const Engine::Rect area = parent->rect();
    // A parent without an area would give a scale of 0, so the previous one is kept.
    if (area.width <= 0.0f || area.height <= 0.0f) {
        return;
    }
    // A 1080 x 2400 parent gives min(1.5, 1.875) = 1.5.
    const float scale = std::min(area.width / DesignWidth, area.height / DesignHeight);
    frame->SetSizeDelta({DesignWidth, DesignHeight});
    if (frame->localScale().x != scale) {
        frame->SetLocalScale(Engine::Vector3(scale, scale, 1.0f));
    }
}

}  // namespace Pemble::Tiles
