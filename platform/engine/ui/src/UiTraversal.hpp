#pragma once
// The walk shared by painting and hit testing: the graphics of one canvas layer in
// drawing order, each with the alpha of its canvas groups and its mask clip.
#include <optional>
#include <vector>

#include <Engine/Rect.hpp>

namespace Engine::UI {

class Canvas;
class Graphic;

struct VisitedGraphic {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    std::optional<Rect> clip;
};

// Places the canvas over the screen when it is a root, then lists its graphics.
std::vector<VisitedGraphic> CollectLayer(Canvas& layer);

}  // namespace Engine::UI
