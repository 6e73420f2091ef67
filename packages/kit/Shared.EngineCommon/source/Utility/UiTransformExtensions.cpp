/*
 * Saves and restores transform state, edits single transform values and forces layouts. From takes
 * a snapshot by value and ApplyTo writes it to a transform, which need not be the one it came
 * from. The single-axis and single-size setters read the current vector, replace one component and
 * write the whole vector back.
 */
#include "Vesk/Shared/EngineCommon/Utility/UiTransformExtensions.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/UI/LayoutGroup.hpp>

namespace Vesk::Shared::EngineCommon {

TransformData TransformData::From(const Engine::Transform& transform) {
    // The braces fill the fields by position, so this order must match the order in which
    // TransformData takes them.
    return {transform.localPosition(), transform.localRotation(), transform.localScale()};
}

void TransformData::ApplyTo(Engine::Transform& transform) const {
    transform.SetLocalPosition(LocalPosition);
    transform.SetLocalRotation(LocalRotation);
    transform.SetLocalScale(LocalScale);
}

UiTransformData UiTransformData::From(const Engine::UI::RectTransform& transform) {
    return {transform.localPosition(), transform.localRotation(), transform.localScale(), transform.anchorMin(),
            transform.anchorMax(),     transform.sizeDelta(),     transform.pivot()};
}

void UiTransformData::ApplyTo(Engine::UI::RectTransform& transform) const {
    // The position, rotation and scale part is delegated to TransformData, so both snapshot types
    // restore it in the same way.
    TransformData{LocalPosition, LocalRotation, LocalScale}.ApplyTo(transform);
    transform.SetAnchorMin(AnchorMin);
    transform.SetAnchorMax(AnchorMax);
    transform.SetSizeDelta(SizeDelta);
    transform.SetPivot(Pivot);
}

namespace TransformExtensions {

void SetLocalPositionX(Engine::Transform& t, const float newValue) {
    Engine::Vector3 position = t.localPosition();
    position.x = newValue;
    // The edit above was made on a copy; nothing changes on the transform until it is written
    // back.
    t.SetLocalPosition(position);
}
void SetLocalPositionY(Engine::Transform& t, const float newValue) {
    Engine::Vector3 position = t.localPosition();
    position.y = newValue;
    t.SetLocalPosition(position);
}
void SetLocalPositionZ(Engine::Transform& t, const float newValue) {
    Engine::Vector3 position = t.localPosition();
    position.z = newValue;
    t.SetLocalPosition(position);
}

}  // namespace TransformExtensions

namespace UiTransformExtensions {

void SetWidth(Engine::UI::RectTransform& t, const float newWidth) {
    // Works on the size delta alone, leaving its other component and the anchors untouched.
    t.SetSizeDelta(Engine::Vector2(newWidth, t.sizeDelta().y));
}
void SetHeight(Engine::UI::RectTransform& t, const float newHeight) {
    t.SetSizeDelta(Engine::Vector2(t.sizeDelta().x, newHeight));
}
// Reads the size delta that SetWidth writes, so the two match each other; GetSize2D takes its
// values from rect() instead.
float GetWidth(const Engine::UI::RectTransform& t) { return t.sizeDelta().x; }
float GetHeight(const Engine::UI::RectTransform& t) { return t.sizeDelta().y; }

std::span<const Engine::Vector3, 4> GetWorldCornersNoGC(const Engine::UI::RectTransform& transform) {
    // One buffer serves all callers: the returned span stays valid for the whole run, but the next
    // call, for any transform, overwrites its contents. Copy the corners if they must outlast
    // that, and do not call this from several threads at once.
    static std::array<Engine::Vector3, 4> worldCorners{};
    worldCorners = transform.GetWorldCorners();
    return worldCorners;
}

Common::Size2D GetSize2D(const Engine::UI::RectTransform& uiTransform) {
    const Engine::Rect rect = uiTransform.rect();
    return {rect.width, rect.height};
}

void ForceLayout(Engine::UI::RectTransform& transform, const bool forceLayoutGroup) {
    Engine::GameObject& object = transform.gameObject();
    // An inactive object is switched on for the rebuild and off again at the end. Only its own
    // flag is examined, so inactive parents are left as they are. Switching it on may also run
    // whatever reacts to activation.
    const bool wasInactive = !object.activeSelf();
    if (wasInactive) {
        object.SetActive(true);
    }
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(transform);
    if (forceLayoutGroup) {
        // The optional second pass drives the object's own layout group directly: both inputs are
        // calculated before either axis is laid out. An object without a layout group skips it.
        if (Engine::UI::LayoutGroup* const group = object.GetComponent<Engine::UI::LayoutGroup>()) {
            group->CalculateLayoutInputHorizontal();
            group->CalculateLayoutInputVertical();
            group->SetLayoutHorizontal();
            group->SetLayoutVertical();
        }
    }
    if (wasInactive) {
        object.SetActive(false);
    }
}

}  // namespace UiTransformExtensions

}  // namespace Vesk::Shared::EngineCommon
