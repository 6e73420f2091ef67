/*
 * Keeps the list of enabled cameras and converts points between screen, viewport and world space.
 * Screen points pass through viewport coordinates, which ViewportToView places in view space and
 * the camera's matrix carries into the world; the way back uses the view and projection matrices.
 * Both directions rely on the same pixelRect and aspect, so they undo each other for points in
 * front of the camera. Nothing is cached, so a change to the lens, screen or transform shows in
 * the next call.
 */
#include "Engine/Camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/GameObject.hpp"
#include "Engine/Screen.hpp"
#include "Engine/Transform.hpp"

namespace Engine {

namespace {

// Holds plain pointers in the order of enabling and owns none of them. Each camera takes itself
// out in OnDisable and again in its destructor, where erasing an absent pointer does nothing.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::main() {
    for (Camera* camera : Registry()) {
        if (camera->IsAlive() && camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Registry(); }

void Camera::ResetRegistry() { Registry().clear(); }

void Camera::OnEnable() {
    auto& cameras = Registry();
    // A repeated OnEnable must not list the camera twice; it keeps its first place.
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) {
        cameras.push_back(this);
    }
}

void Camera::OnDisable() { std::erase(Registry(), this); }

// The lower bound keeps the tangent of the half angle above zero, which the perspective projection
// divides by.
void Camera::SetFieldOfView(float degrees) noexcept { fieldOfView_ = std::clamp(degrees, 1.0e-5f, 179.0f); }

// Zero, negative values and NaN all store 0, which aspect() takes as no override.
void Camera::SetAspect(float aspect) noexcept { aspectOverride_ = aspect > 0.0f ? aspect : 0.0f; }

// Clamps the edges, not the size, so an overhanging part is cut off. On a 1080 x 1920 screen the
// rect (0.5, 0, 1, 1) ends at 1.5, is cut to 1, and gives x 540, width 540 and height 1920.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect_.x, 0.0f, 1.0f) * w;
    const float y0 = std::clamp(rect_.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f) * h;
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectOverride_ > 0.0f) {
        return aspectOverride_;
    }
    const Rect pixels = pixelRect();
    // A full 1080 x 1920 view gives 0.5625. An empty one gives 1, which avoids a division by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

// Built from position and rotation alone, so the transform's scale does not distort the view.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return glm::translate(Matrix4x4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        const float halfHeight = orthographicSize_;
        const float halfWidth = halfHeight * a;
        return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane_, farClipPlane_);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), a, nearClipPlane_, farClipPlane_);
}

// Inverts the projection by hand for a known depth. With a 60 degree field of view, aspect 1 and
// depth 10, the viewport point (1, 0.5) gives x = 1 * 0.577 * 10 = 5.77 and y = 0. An orthographic
// view does not widen with depth, so z leaves x and y alone there.
Vector3 Camera::ViewportToView(const Vector3& viewportPoint) const {
    const float ndcX = viewportPoint.x * 2.0f - 1.0f;
    const float ndcY = viewportPoint.y * 2.0f - 1.0f;
    const float z = viewportPoint.z;
    const float a = aspect();
    if (orthographic_) {
        return Vector3(ndcX * orthographicSize_ * a, ndcY * orthographicSize_, z);
    }
    const float halfHeight = std::tan(glm::radians(fieldOfView_) * 0.5f);
    return Vector3(ndcX * halfHeight * a * z, ndcY * halfHeight * z, z);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screenPoint) const {
    const Rect pixels = pixelRect();
    // An empty rect divides by 1 instead of 0, which keeps the result finite.
    const float w = pixels.width > 0.0f ? pixels.width : 1.0f;
    const float h = pixels.height > 0.0f ? pixels.height : 1.0f;
    return Vector3((screenPoint.x - pixels.x) / w, (screenPoint.y - pixels.y) / h, screenPoint.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewportPoint) const {
    const Rect pixels = pixelRect();
    return Vector3(pixels.x + viewportPoint.x * pixels.width, pixels.y + viewportPoint.y * pixels.height,
                   viewportPoint.z);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewportPoint) const {
    return Vector3(cameraToWorldMatrix() * Vector4(ViewportToView(viewportPoint), 1.0f));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(worldPoint, 1.0f);
    const Vector4 clip = projectionMatrix() * view;
    // In perspective, clip.w is the distance along the forward axis, so it is zero for a point
    // level with the camera. No projection exists there and the centre is returned.
    if (clip.w == 0.0f) {
        return Vector3(0.5f, 0.5f, view.z);
    }
    const Vector3 ndc = Vector3(clip) / clip.w;
    // z is the view distance, not the clip depth. It is negative behind the camera, where dividing
    // by a negative w also mirrors x and y in perspective, so only z tells such points apart.
    return Vector3((ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

// The z of the given point is ignored; the near plane distance takes its place.
Ray Camera::ViewportPointToRay(const Vector3& viewportPoint) const {
    // From the near plane, through the point, away from the camera.
    const Vector3 onNear = ViewportToWorldPoint(Vector3(viewportPoint.x, viewportPoint.y, nearClipPlane_));
    if (orthographic_) {
        return Ray(onNear, transform().forward());
    }
    const Vector3 direction = onNear - transform().position();
    // With a near plane at 0 the perspective point falls on the camera itself and gives no
    // direction, so the ray uses the forward axis.
    return Ray(onNear, glm::length(direction) > 0.0f ? direction : transform().forward());
}

Ray Camera::ScreenPointToRay(const Vector3& screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

}  // namespace Engine
