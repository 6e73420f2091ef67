#pragma once
// Camera: a view of the scene, perspective or orthographic, onto a part of the screen
// (rect, normalised). Converts between screen pixels (origin bottom-left), viewport
// coordinates (0..1 over the camera's rect) and world space, and gives the renderer
// its matrices.
//
// Conventions: the camera looks along its Transform's +Z with +Y up (left-handed).
// worldToCameraMatrix maps the world into that view space (+Z forward);
// projectionMatrix maps view space to clip space with z from -1 (near) to 1 (far).
// Screen points carry in z the distance in front of the camera along its forward axis.
//
// Cameras render Base (draws its own view and its stack) or Overlay (drawn only as
// part of a base camera's stack, after it, over it).
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Math.hpp"
#include "Engine/Ray.hpp"
#include "Engine/Rect.hpp"
#include "Engine/Ref.hpp"

namespace Engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class CameraRenderType { Base, Overlay };

class Camera : public Behaviour {
public:
    Camera() = default;
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    // --- Lens ---
    bool orthographic() const noexcept { return orthographic_; }
    void SetOrthographic(bool orthographic) noexcept { orthographic_ = orthographic; }
    // Vertical field of view in degrees (perspective), clamped to (0, 179].
    float fieldOfView() const noexcept { return fieldOfView_; }
    void SetFieldOfView(float degrees) noexcept;
    // Half the view's height in world units (orthographic).
    float orthographicSize() const noexcept { return orthographicSize_; }
    void SetOrthographicSize(float size) noexcept { orthographicSize_ = size; }
    float nearClipPlane() const noexcept { return nearClipPlane_; }
    void SetNearClipPlane(float distance) noexcept { nearClipPlane_ = distance; }
    float farClipPlane() const noexcept { return farClipPlane_; }
    void SetFarClipPlane(float distance) noexcept { farClipPlane_ = distance; }

    // --- Placement on the screen ---
    // Normalised viewport rectangle on the screen.
    const Rect& rect() const noexcept { return rect_; }
    void SetRect(const Rect& rect) noexcept { rect_ = rect; }
    // The rect in screen pixels (clipped to the screen).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height of the view: pixelWidth / pixelHeight unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect) noexcept;
    void ResetAspect() noexcept { aspectOverride_ = 0.0f; }

    // --- What and how it draws ---
    CameraClearFlags clearFlags() const noexcept { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) noexcept { clearFlags_ = flags; }
    const Vector4& backgroundColor() const noexcept { return backgroundColor_; }
    void SetBackgroundColor(const Vector4& color) noexcept { backgroundColor_ = color; }
    // Cameras draw in ascending depth.
    float depth() const noexcept { return depth_; }
    void SetDepth(float depth) noexcept { depth_ = depth; }
    // Layers drawn (bit n = layer n).
    int cullingMask() const noexcept { return cullingMask_; }
    void SetCullingMask(int mask) noexcept { cullingMask_ = mask; }
    CameraRenderType renderType() const noexcept { return renderType_; }
    void SetRenderType(CameraRenderType type) noexcept { renderType_ = type; }
    // Overlay cameras a base camera draws after itself, in order. Destroyed, disabled
    // and non-overlay entries are skipped when drawing.
    std::vector<Ref<Camera>>& cameraStack() noexcept { return stack_; }
    const std::vector<Ref<Camera>>& cameraStack() const noexcept { return stack_; }

    // --- Matrices ---
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // --- Conversions ---
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewportPoint) const;

    // Forgets every camera (tests; Engine::Reset destroys cameras anyway).
    static void ResetRegistry();

    void OnEnable() override;
    void OnDisable() override;

private:
    // View-space point for a viewport point (x, y in 0..1 over the rect) at depth z.
    Vector3 ViewportToView(const Vector3& viewportPoint) const;

    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float nearClipPlane_ = 0.3f;
    float farClipPlane_ = 1000.0f;
    float aspectOverride_ = 0.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Vector4 backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    CameraRenderType renderType_ = CameraRenderType::Base;
    std::vector<Ref<Camera>> stack_;
};

}  // namespace Engine
