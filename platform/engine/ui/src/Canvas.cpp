/*
 * Tracks the enabled canvases, sorts them into drawing order and fits root screen canvases to the
 * screen. OnEnable and OnDisable maintain one shared list, which RootCanvasesInDrawOrder filters
 * and sorts on each call. Whether a canvas is a root is not stored but read from its parents each
 * time, so reparenting needs no update here.
 */
#include "Engine/UI/Canvas.hpp"

#include <algorithm>

#include <Engine/Camera.hpp>
#include <Engine/GameObject.hpp>

#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/RectTransform.hpp"
#include <Engine/Screen.hpp>

namespace Engine::UI {

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

namespace {

// Enabled canvases; handles, so a canvas torn down without OnDisable is skipped.
std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Canvases with equal sortingOrder draw in the order they were enabled; re-enabling one puts it
// last among its equals.
unsigned long long nextSerial = 1;

Canvas* ParentCanvas(const Canvas& canvas) {
    // The search starts at the parent, so a canvas does not find itself.
    const Transform* const parent = canvas.transform().parent();
    if (parent == nullptr) {
        return nullptr;
    }
    return parent->gameObject().GetComponentInParent<Canvas>();
}

}  // namespace

void Canvas::SetRenderMode(const RenderMode mode) { renderMode_ = mode; }

void Canvas::SetScaleFactor(const float factor) {
    // A zero or negative factor would collapse or flip the canvas.
    scaleFactor_ = factor > 0.0f ? factor : 1.0f;
}

bool Canvas::isRootCanvas() const { return ParentCanvas(*this) == nullptr; }

Canvas& Canvas::rootCanvas() {
    Canvas* at = this;
    while (Canvas* const parent = ParentCanvas(*at)) {
        at = parent;
    }
    return *at;
}

RectTransform& Canvas::rectTransform() const { return static_cast<RectTransform&>(transform()); }

Rect Canvas::pixelRect() const {
    if (renderMode_ != RenderMode::WorldSpace && isRootCanvas()) {
        const Vector2 screen = Screen::size();
        return Rect(0.0f, 0.0f, screen.x, screen.y);
    }
    auto* const rect = dynamic_cast<RectTransform*>(&transform());
    return rect != nullptr ? RectTransformUtility::ScreenRect(*rect) : Rect();
}

void Canvas::UpdateScreenPlacement() {
    auto* const rect = dynamic_cast<RectTransform*>(&transform());
    if (rect == nullptr) {
        return;
    }
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) {
        rect->RefreshTree();
        return;
    }
    // The scaler has to run before scaleFactor_ is read below, or the layout would use the
    // previous factor.
    if (auto* const scaler = GetComponent<CanvasScaler>(); scaler != nullptr && scaler->enabled()) {
        scaler->Handle();
    }
    const Vector2 screen = Screen::size();
    const float scale = scaleFactor_;
    rect->SetPivot(Vector2(0.5f));
    // The size is divided by the scale that is then applied as local scale: a 1920 x 1080 screen
    // at scale 1.5 gives a rect of 1280 x 720 units that still covers all the pixels.
    rect->SetRectDrivenBy(Vector2(0.0f), Vector2(0.0f), screen * 0.5f, screen / scale);
    rect->SetLocalScale(Vector3(scale, scale, 1.0f));
    // A root canvas may sit under a plain object; setting the world pose keeps that parent's
    // position and rotation from shifting it.
    if (rect->parent() != nullptr) {
        rect->SetPositionAndRotation(Vector3(screen * 0.5f, 0.0f), Math::Identity());
    } else {
        rect->SetLocalRotation(Math::Identity());
    }
    rect->RefreshTree();
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    auto& registry = Registry();
    // Dead handles must go first, because the loop below uses Get() without a null check.
    std::erase_if(registry, [](const Ref<Canvas>& canvas) { return !canvas; });
    for (const Ref<Canvas>& ref : registry) {
        Canvas* const canvas = ref.Get();
        // A nested canvas with overrideSorting becomes a layer of its own.
        if (canvas->isActiveAndEnabled() && (canvas->isRootCanvas() || canvas->overrideSorting())) {
            roots.push_back(canvas);
        }
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder() != b->sortingOrder()) {
            return a->sortingOrder() < b->sortingOrder();
        }
        return a->enableSerial_ < b->enableSerial_;
    });
    return roots;
}

void Canvas::OnEnable() {
    enableSerial_ = nextSerial++;
    Registry().push_back(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<Canvas>& canvas) { return !canvas || canvas.Get() == this; });
}

}  // namespace Engine::UI
