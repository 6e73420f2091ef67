#pragma once
// Walks the canvases in drawing order and paints every visible graphic through a
// Painter: root canvases by sortingOrder, each tree parent first and in sibling
// order, RectMask2D clipping its children, CanvasGroup alpha fading its subtree.
#include "Engine/UI/Painter.hpp"

namespace Engine::UI {

class Canvas;

namespace UiPaint {
void PaintCanvas(Canvas& canvas, Painter& painter);
void PaintAll(Painter& painter);
}  // namespace UiPaint

}  // namespace Engine::UI
