#pragma once
// Where user-interface elements are on the screen, in ScreenPosition space (top-left
// origin, y down). Screen-space canvases lay their elements out in screen pixels, so
// their world positions are the engine's screen points already; a world-space canvas is
// seen through its camera.
#include <Engine/Camera.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/RectTransform.hpp>

#include <span>

#include "Vesk/Shared/EngineCommon/Utility/ScreenGeometry.hpp"

namespace Vesk::Shared::EngineCommon {

namespace ScreenPositionUtilities {
// The element's position on the screen, through its nearest active canvas.
ScreenPosition GetScreenPosition(const Engine::UI::RectTransform& transform);
// The world point on the element's plane under the screen position; "Camera does not
// look at rect" (a Runtime::Exception) when the plane is seen edge-on.
Engine::Vector3 ToWorldPositionFor(const ScreenPosition& screenPosition, const Engine::UI::RectTransform& transform);
// Moves the element to the screen position.
void MoveTo(Engine::UI::RectTransform& transform, const ScreenPosition& screenPosition);
// The camera's screen point of a world point, in ScreenPosition space.
ScreenPosition WorldToScreenPosition(const Engine::Camera& camera, const Engine::Vector3& worldPosition);
}  // namespace ScreenPositionUtilities

namespace CanvasExtensions {
// The point in the canvas's local space, scaled by the canvas's overall scale and
// centred on the screen: (x * s.x + W/2, H/2 - y * s.y, z * s.z).
Engine::Vector3 WorldToUiSpace(const Engine::UI::Canvas& canvas, const Engine::Vector3& worldPosition);
}  // namespace CanvasExtensions

namespace UiTransformExtensions {
// The element's rectangle on the screen, through its nearest canvas (inactive ones
// included): corners 0 and 2 enclosed.
UiRect GetUiRect(const Engine::UI::RectTransform& transform);
// The rectangle enclosing every element's; none is an InvalidOperationException.
UiRect GetUiRectThatEncapsulateAll(std::span<const Engine::UI::RectTransform* const> transforms);
}  // namespace UiTransformExtensions

}  // namespace Vesk::Shared::EngineCommon
