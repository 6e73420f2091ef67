#pragma once
// Canvas: the root of a tree of UI elements that is drawn and hit-tested as one layer.
//
// Root canvases are drawn in ascending sortingOrder (ties: the order they were
// enabled), each over the whole screen; within a canvas, elements are drawn parent
// before child and in sibling order, so later siblings are on top.
//
// Both screen-space modes cover the screen: the canvas's rect is the screen size
// divided by scaleFactor, and world space is screen pixels (origin bottom-left). A
// camera canvas remembers its camera (worldCamera, planeDistance) for code that asks;
// a world-space canvas keeps the placement its transform was given.
#include <vector>

#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>

#include <Engine/Rect.hpp>

namespace Engine {
class Camera;
}

namespace Engine::UI {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
public:
    RenderMode renderMode() const noexcept { return renderMode_; }
    void SetRenderMode(RenderMode mode);

    // The camera of a ScreenSpaceCamera canvas; nullptr when unset or destroyed.
    Camera* worldCamera() const noexcept { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera);
    float planeDistance() const noexcept { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }

    int sortingOrder() const noexcept { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas with overrideSorting is drawn as a root canvas of its own.
    bool overrideSorting() const noexcept { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    // Screen pixels per canvas unit: set by a CanvasScaler, or directly.
    float scaleFactor() const noexcept { return scaleFactor_; }
    void SetScaleFactor(float factor);

    bool isRootCanvas() const;
    // The outermost canvas above (or this one) that draws as a root.
    Canvas& rootCanvas();
    // The canvas's rectangle on the screen, in pixels.
    Rect pixelRect() const;

    RectTransform& rectTransform() const;

    // Places a screen-space root canvas over the screen (size, scale, position) and
    // refreshes its tree's rectangles. Drawing and hit testing call it every frame.
    void UpdateScreenPlacement();

    // The enabled root canvases in drawing order (bottom first).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();

    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    unsigned long long enableSerial_ = 0;
};

}  // namespace Engine::UI
