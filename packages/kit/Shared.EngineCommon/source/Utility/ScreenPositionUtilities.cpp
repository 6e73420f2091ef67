/*
 * Converts between world positions and screen positions for UI elements. The engine's screen
 * points start at the bottom left while ScreenPosition starts at the top left, so conversions flip
 * Y against the screen height. CameraOf decides whether a camera takes part; without one, world
 * coordinates are used as screen points directly. GetUiRect builds on the same steps and feeds
 * UiRectCalculator.
 */
#include "Vesk/Shared/EngineCommon/Utility/ScreenPositionUtilities.hpp"

#include <Engine/GameObject.hpp>
#include <Runtime/Exceptions.hpp>

#include <cmath>

namespace Vesk::Shared::EngineCommon {

namespace {

// The camera a canvas is seen through: a world-space canvas's camera, else none.
const Engine::Camera* CameraOf(const Engine::UI::Canvas* canvas) {
    if (canvas == nullptr || canvas->renderMode() != Engine::UI::RenderMode::WorldSpace) {
        return nullptr;
    }
    return canvas->worldCamera();
}

// The engine's screen point (bottom-left origin) of a world point.
Engine::Vector3 ScreenPointOf(const Engine::Camera* camera, const Engine::Vector3& world) {
    return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
}

ScreenPosition Flipped(const Engine::Vector3& screenPoint) {
    // Depth is dropped. On a screen 1080 high, an engine Y of 1000 becomes 80.
    return {screenPoint.x, ScreenInfo::Height() - screenPoint.y};
}

}  // namespace

namespace ScreenPositionUtilities {

ScreenPosition GetScreenPosition(const Engine::UI::RectTransform& transform) {
    const auto* const canvas = transform.gameObject().GetComponentInParent<Engine::UI::Canvas>();
    return Flipped(ScreenPointOf(CameraOf(canvas), transform.position()));
}

Engine::Vector3 ToWorldPositionFor(const ScreenPosition& screenPosition, const Engine::UI::RectTransform& transform) {
    const auto* const canvas = transform.gameObject().GetComponentInParent<Engine::UI::Canvas>();
    const Engine::Camera* const camera = CameraOf(canvas);
    const Engine::Vector3 screenPoint(screenPosition.X, ScreenInfo::Height() - screenPosition.Y, 0.0f);
    // Without a camera the ray starts at the screen point itself and runs straight along Z.
    const Engine::Ray ray = camera != nullptr ? camera->ScreenPointToRay(screenPoint)
                                              : Engine::Ray(screenPoint, Engine::Vector3(0.0f, 0.0f, 1.0f));
    const Engine::Vector3 normal = transform.forward();
    const float facing = glm::dot(ray.direction, normal);
    // The direction is then nearly parallel to the element's plane, so there is no usable
    // intersection and the division below would blow up.
    if (std::fabs(facing) < 1e-6f) {
        throw Runtime::Exception("Camera does not look at rect");
    }
    // Standard ray and plane intersection. With no camera, screen height 1080, position (100, 80)
    // and a rect at depth 5 facing along Z, the ray starts at (100, 1000, 0), facing is 1 and
    // distance is 5, giving (100, 1000, 5). The distance may be negative, which puts the point
    // behind the ray's origin.
    const float distance = glm::dot(transform.position() - ray.origin, normal) / facing;
    return ray.GetPoint(distance);
}

void MoveTo(Engine::UI::RectTransform& transform, const ScreenPosition& screenPosition) {
    transform.SetPosition(ToWorldPositionFor(screenPosition, transform));
}

ScreenPosition WorldToScreenPosition(const Engine::Camera& camera, const Engine::Vector3& worldPosition) {
    return Flipped(camera.WorldToScreenPoint(worldPosition));
}

}  // namespace ScreenPositionUtilities

namespace CanvasExtensions {

Engine::Vector3 WorldToUiSpace(const Engine::UI::Canvas& canvas, const Engine::Vector3& worldPosition) {
    const Engine::Vector3 local = canvas.transform().InverseTransformPoint(worldPosition);
    const Engine::Vector3 scale = canvas.transform().lossyScale();
    // The local point is scaled back to world size, then measured from the screen centre with Y
    // flipped. On a 1920 by 1080 screen with scale 1, local (100, 50) becomes (1060, 490).
    return {local.x * scale.x + ScreenInfo::Width() / 2, ScreenInfo::Height() / 2 - local.y * scale.y, local.z * scale.z};
}

}  // namespace CanvasExtensions

namespace UiTransformExtensions {

UiRect GetUiRect(const Engine::UI::RectTransform& transform) {
    const auto* const canvas = transform.gameObject().GetComponentInParent<Engine::UI::Canvas>(true);
    const Engine::Camera* const camera = CameraOf(canvas);
    const auto corners = transform.GetWorldCorners();
    UiRectCalculator calculator;
    // Two opposite corners are used. Flipping Y swaps which is upper, and the calculator sorts
    // that out: screen points (10, 20) and (110, 70) at height 1080 become (10, 1060) and (110,
    // 1010), so the rect starts at (10, 1010) and measures 100 by 50.
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
        const ScreenPosition corner = Flipped(ScreenPointOf(camera, corners[i]));
        calculator.Encapsulate(Engine::Vector2(corner.X, corner.Y));
    }
    return calculator.ToRect();
}

// Every pointer must be non-null, as each is dereferenced. An empty span adds nothing to the
// calculator, so ToRect throws InvalidOperationException.
UiRect GetUiRectThatEncapsulateAll(const std::span<const Engine::UI::RectTransform* const> transforms) {
    UiRectCalculator calculator;
    for (const Engine::UI::RectTransform* const transform : transforms) {
        calculator.Encapsulate(GetUiRect(*transform));
    }
    return calculator.ToRect();
}

}  // namespace UiTransformExtensions

}  // namespace Vesk::Shared::EngineCommon
