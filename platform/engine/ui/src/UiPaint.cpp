/*
 * Paints root canvases in draw order, taking each one's graphics from CollectLayer and passing the
 * group alpha on as a white tint.
 */
#include "Engine/UI/UiPaint.hpp"

#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Graphic.hpp"
#include "UiTraversal.hpp"

namespace Engine::UI::UiPaint {

void PaintCanvas(Canvas& canvas, Painter& painter) {
    for (const VisitedGraphic& visited : CollectLayer(canvas)) {
        if (visited.alpha <= 0.0f) {
            continue;
        }
        if (visited.clip) {
            // Each push is popped after its graphic, so a clip never reaches the next one.
            painter.PushClipRect(*visited.clip);
        }
        visited.graphic->Paint(painter, Color(1.0f, 1.0f, 1.0f, visited.alpha));
        if (visited.clip) {
            painter.PopClipRect();
        }
    }
}

void PaintAll(Painter& painter) {
    for (Canvas* const canvas : Canvas::RootCanvasesInDrawOrder()) {
        PaintCanvas(*canvas, painter);
    }
}

}  // namespace Engine::UI::UiPaint
