/*
 * Lists the graphics of one canvas layer by walking its objects depth first, parents before
 * children and siblings in child order. Alpha and clip are passed down by value, so what one
 * branch changes does not leak into its siblings. CollectLayer supplies the starting values and
 * Visit does the recursion.
 */
#include "UiTraversal.hpp"

#include <algorithm>

#include <Engine/GameObject.hpp>

#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/Graphic.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"

namespace Engine::UI {

namespace {

// No clip means unlimited, so the rect is taken whole. Rects that do not meet give an empty one,
// not a negative size: x ranges 0..100 and 150..200 give 150..150.
std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& rect) {
    if (!clip) {
        return rect;
    }
    const float xMin = std::max(clip->xMin(), rect.xMin());
    const float yMin = std::max(clip->yMin(), rect.yMin());
    const float xMax = std::max(xMin, std::min(clip->xMax(), rect.xMax()));
    const float yMax = std::max(yMin, std::min(clip->yMax(), rect.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void Visit(const GameObject& object, const Canvas& layer, float alpha, std::optional<Rect> clip,
           std::vector<VisitedGraphic>& out) {
    if (!object.IsAlive() || !object.activeInHierarchy()) {
        return;
    }
    // A nested canvas that sorts itself is drawn as its own layer.
    if (const Canvas* const canvas = object.GetComponent<Canvas>();
        canvas != nullptr && canvas != &layer && canvas->enabled() && canvas->overrideSorting()) {
        return;
    }
    for (const CanvasGroup* const group : object.GetComponents<CanvasGroup>()) {
        if (group->enabled()) {
            // With 0.5 from above and a group alpha of 0.5, the result is 0.25, or 0.5 when the
            // group ignores its parents.
            alpha = (group->ignoreParentGroups() ? 1.0f : alpha) * group->alpha();
        }
    }
    for (Graphic* const graphic : object.GetComponents<Graphic>()) {
        if (graphic->isActiveAndEnabled()) {
            out.push_back(VisitedGraphic{graphic, alpha, clip});
        }
    }
    // Runs after the object's own graphics were listed, so a mask clips its descendants but not
    // itself. Nested masks narrow the clip further.
    if (const auto* const mask = object.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled()) {
        if (const auto* const rect = dynamic_cast<const RectTransform*>(&object.transform())) {
            clip = Intersect(clip, RectTransformUtility::ScreenRect(*rect));
        }
    }
    const Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i) {
        Visit(transform.GetChild(i).gameObject(), layer, alpha, clip, out);
    }
}

}  // namespace

std::vector<VisitedGraphic> CollectLayer(Canvas& layer) {
    // Placement must come first, because the mask rects read during the walk are screen rects.
    layer.rootCanvas().UpdateScreenPlacement();
    std::vector<VisitedGraphic> out;
    // Groups above the canvas fade it too; the canvas's own groups apply in Visit.
    const Transform* const parent = layer.transform().parent();
    // Starts at the parent because Visit applies the canvas's own groups; starting at the canvas
    // would count them twice.
    const float inherited = parent != nullptr ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
    Visit(layer.gameObject(), layer, inherited, std::nullopt, out);
    return out;
}

}  // namespace Engine::UI
