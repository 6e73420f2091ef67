#pragma once
// Snapshots of transforms, and operations on user-interface transforms: sizes, the four
// world corners without allocating, and a forced layout.
#include <Engine/Math.hpp>
#include <Engine/Transform.hpp>
#include <Engine/UI/RectTransform.hpp>

#include <array>
#include <span>

#include "Vesk/Shared/Common/DataStructures/Size2D.hpp"

namespace Vesk::Shared::EngineCommon {

struct TransformData {
    Engine::Vector3 LocalPosition{0.0f};
    Engine::Quaternion LocalRotation = Engine::Math::Identity();
    Engine::Vector3 LocalScale{1.0f};

    static TransformData From(const Engine::Transform& transform);
    // Local position and rotation, then local scale.
    void ApplyTo(Engine::Transform& transform) const;
};

struct UiTransformData {
    Engine::Vector3 LocalPosition{0.0f};
    Engine::Quaternion LocalRotation = Engine::Math::Identity();
    Engine::Vector3 LocalScale{1.0f};
    Engine::Vector2 AnchorMin{0.5f};
    Engine::Vector2 AnchorMax{0.5f};
    Engine::Vector2 SizeDelta{0.0f};
    Engine::Vector2 Pivot{0.5f};

    static UiTransformData From(const Engine::UI::RectTransform& transform);
    // As TransformData, then anchor minimum, anchor maximum, size delta and pivot.
    void ApplyTo(Engine::UI::RectTransform& transform) const;
};

namespace TransformExtensions {
void SetLocalPositionX(Engine::Transform& t, float newValue);
void SetLocalPositionY(Engine::Transform& t, float newValue);
void SetLocalPositionZ(Engine::Transform& t, float newValue);
inline TransformData GetTransformData(const Engine::Transform& transform) { return TransformData::From(transform); }
}  // namespace TransformExtensions

namespace UiTransformExtensions {
// Components of the size delta.
void SetWidth(Engine::UI::RectTransform& t, float newWidth);
void SetHeight(Engine::UI::RectTransform& t, float newHeight);
float GetWidth(const Engine::UI::RectTransform& t);
float GetHeight(const Engine::UI::RectTransform& t);
// Bottom-left, top-left, top-right, bottom-right, written into one shared array: the
// next call overwrites them (main thread only).
std::span<const Engine::Vector3, 4> GetWorldCornersNoGC(const Engine::UI::RectTransform& transform);
// The width and height of the element's rectangle.
Common::Size2D GetSize2D(const Engine::UI::RectTransform& uiTransform);
// Lays the element out at once, activating an inactive object for the time of it; with
// forceLayoutGroup the element's layout group also computes and places its children.
void ForceLayout(Engine::UI::RectTransform& transform, bool forceLayoutGroup = false);
inline UiTransformData GetTransformData(const Engine::UI::RectTransform& transform) {
    return UiTransformData::From(transform);
}
}  // namespace UiTransformExtensions

}  // namespace Vesk::Shared::EngineCommon
