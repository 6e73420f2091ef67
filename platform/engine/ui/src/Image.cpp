/*
 * Turns an image into a polygon and hands it to the painter. FilledLocalPolygon fits the rect to
 * the sprite's aspect if asked, takes either the full unit square or the part covered by the fill
 * settings, and scales it into local space. Paint then transforms those points, combines the tints
 * and draws either a flat or a textured polygon. The fill shapes are worked out on a unit square,
 * so they stretch with the rect.
 */
#include "Engine/UI/Image.hpp"

#include <algorithm>
#include <cmath>

#include <Engine/GameObject.hpp>

#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/RectTransform.hpp"

namespace Engine::UI {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `center` (inside or on the unit square) at `radians` leaves the square.
Vector2 RayToUnitSquare(const Vector2& center, const float radians) {
    const Vector2 direction(std::cos(radians), std::sin(radians));
    // t is the distance to the nearest edge the ray heads for. The 1e-6 thresholds skip edges the
    // ray runs parallel to, which would divide by almost zero. From (0.5, 0.5) at 0 degrees only
    // the right edge counts: t = 0.5, giving (1, 0.5).
    float t = 1e9f;
    if (direction.x > 1e-6f) t = std::min(t, (1.0f - center.x) / direction.x);
    if (direction.x < -1e-6f) t = std::min(t, -center.x / direction.x);
    if (direction.y > 1e-6f) t = std::min(t, (1.0f - center.y) / direction.y);
    if (direction.y < -1e-6f) t = std::min(t, -center.y / direction.y);
    return center + direction * t;
}

struct RadialSetup {
    Vector2 center;
    float startDegrees;  // clockwise start direction
    float totalDegrees;
};

RadialSetup RadialFor(const Image::FillMethod method, const int origin) {
    // Wraps any origin into 0..3 so it can index the tables; the extra + 4 handles negatives, for
    // which % gives a negative result: -1 becomes 3.
    const int o = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            // Angles follow the usual maths convention, 0 pointing right and 90 up, and the fill
            // turns clockwise from the start. Origin 0 pivots on the bottom-left corner and sweeps
            // from 90 (up) down to 0 (right).
            static constexpr RadialSetup table[] = {{{0.0f, 0.0f}, 90.0f, 90.0f},
                                                    {{0.0f, 1.0f}, 0.0f, 90.0f},
                                                    {{1.0f, 1.0f}, -90.0f, 90.0f},
                                                    {{1.0f, 0.0f}, 180.0f, 90.0f}};
            return table[o];
        }
        case Image::FillMethod::Radial180: {
            static constexpr RadialSetup table[] = {{{0.5f, 0.0f}, 180.0f, 180.0f},
                                                    {{0.0f, 0.5f}, 90.0f, 180.0f},
                                                    {{0.5f, 1.0f}, 0.0f, 180.0f},
                                                    {{1.0f, 0.5f}, -90.0f, 180.0f}};
            return table[o];
        }
        default: {
            static constexpr RadialSetup table[] = {{{0.5f, 0.5f}, -90.0f, 360.0f},
                                                    {{0.5f, 0.5f}, 180.0f, 360.0f},
                                                    {{0.5f, 0.5f}, 90.0f, 360.0f},
                                                    {{0.5f, 0.5f}, 0.0f, 360.0f}};
            return table[o];
        }
    }
}

// The covered part of the unit square, star-shaped around its first point.
std::vector<Vector2> UnitFillPolygon(const Image::FillMethod method, const int origin, const bool clockwise,
                                     const float amount) {
    // An empty result makes Paint draw nothing.
    if (amount <= 0.0f) {
        return {};
    }
    if (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical) {
        const bool fromEnd = origin == 1;
        // An amount of 0.25 covers 0 to 0.25 from the start, or 0.75 to 1 when filling from the
        // end.
        const float lo = fromEnd ? 1.0f - amount : 0.0f;
        const float hi = fromEnd ? 1.0f : amount;
        if (method == Image::FillMethod::Horizontal) {
            return {{lo, 0.0f}, {lo, 1.0f}, {hi, 1.0f}, {hi, 0.0f}};
        }
        return {{0.0f, lo}, {0.0f, hi}, {1.0f, hi}, {1.0f, lo}};
    }
    const RadialSetup setup = RadialFor(method, origin);
    const float sweep = setup.totalDegrees * amount;
    // Counter-clockwise fills start where a full clockwise sweep would end.
    const float start = clockwise ? setup.startDegrees : setup.startDegrees - setup.totalDegrees;
    const float step = clockwise ? -1.0f : 1.0f;
    // The outline runs from the centre to the start ray's exit, through the square's corners the
    // sweep passes, to the end ray's exit. Example: centre (0.5, 0.5), start 90, clockwise, amount
    // 0.25 gives a sweep of 90. The start ray exits at (0.5, 1), corner (1, 1) lies 45 degrees
    // along, and the end ray exits at (1, 0.5), so the four points enclose a quarter of the
    // square.
    std::vector<Vector2> points{setup.center, RayToUnitSquare(setup.center, start * kPi / 180.0f)};
    struct Corner {
        float along;
        Vector2 point;
    };
    std::vector<Corner> corners;
    for (const Vector2 corner : {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)}) {
        const Vector2 offset = corner - setup.center;
        // A corner that is itself the pivot has no direction and is already the first point.
        if (glm::length(offset) < 1e-6f) {
            continue;
        }
        const float degrees = std::atan2(offset.y, offset.x) * 180.0f / kPi;
        // Angle travelled from the start in the fill's own direction, brought into 0..360 because
        // fmod keeps the sign of its input.
        float along = std::fmod((degrees - start) * step, 360.0f);
        along = along < 0.0f ? along + 360.0f : along;
        // Corners lying right on the start or end ray are left out, since the ray exits already
        // supply those points.
        if (along > 1e-4f && along < sweep - 1e-4f) {
            corners.push_back(Corner{along, corner});
        }
    }
    // Corners must follow the sweep, or the outline would cross itself.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.along < b.along; });
    for (const Corner& corner : corners) {
        points.push_back(corner.point);
    }
    points.push_back(RayToUnitSquare(setup.center, (start + step * sweep) * kPi / 180.0f));
    return points;
}

}  // namespace

void Image::SetFillAmount(const float value) { fillAmount_ = std::clamp(value, 0.0f, 1.0f); }

std::shared_ptr<UiMaterial> Image::materialForRendering() const { return material_; }

void Image::SetNativeSize() {
    if (!sprite_) {
        return;
    }
    float referencePixelsPerUnit = 100.0f;
    if (Canvas* const owner = canvas()) {
        if (auto* const scaler = owner->rootCanvas().GetComponent<CanvasScaler>()) {
            referencePixelsPerUnit = scaler->referencePixelsPerUnit;
        }
    }
    // Ratio of sprite density to canvas density. A 200 pixel wide sprite at 200 pixels per unit,
    // with a reference of 100, gives 2 and so a width of 100. Without a CanvasScaler the reference
    // stays 100.
    const float pixelsPerUnit = sprite_->pixelsPerUnit / referencePixelsPerUnit;
    const Vector2 size = sprite_->rect.size() / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
    RectTransform& rect = rectTransform();
    // Brings the anchors together first, so that the size delta is the whole size and not an
    // addition to a stretched span.
    rect.SetAnchorMax(rect.anchorMin());
    rect.SetSizeDelta(size);
}

std::vector<Vector2> Image::FilledLocalPolygon() const {
    Rect local = rectTransform().rect();
    // Both heights are divided by below, hence the checks for zero.
    if (preserveAspect_ && sprite_ && sprite_->rect.height > 0.0f && local.height > 0.0f) {
        const float spriteAspect = sprite_->rect.width / sprite_->rect.height;
        const float rectAspect = local.width / local.height;
        const Vector2 center = local.center();
        // The sprite is relatively wider than the rect, so width is the limit and height shrinks:
        // a 2:1 sprite in a 100 x 100 rect becomes 100 x 50, centred. Otherwise the width shrinks
        // instead.
        if (spriteAspect > rectAspect) {
            local.height = local.width / spriteAspect;
        } else {
            local.width = local.height * spriteAspect;
        }
        local.x = center.x - local.width * 0.5f;
        local.y = center.y - local.height * 0.5f;
    }
    std::vector<Vector2> unit;
    if (type_ == Type::Filled) {
        unit = UnitFillPolygon(fillMethod_, fillOrigin_, fillClockwise_, fillAmount_);
    } else {
        unit = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    }
    for (Vector2& point : unit) {
        point = local.position() + point * local.size();
    }
    return unit;
}

void Image::Paint(Painter& painter, const Color& tint) const {
    const std::vector<Vector2> local = FilledLocalPolygon();
    if (local.size() < 3) {
        return;
    }
    Color shown = color() * stateTint() * tint;
    // The material's colour multiplies in like the other tints, so any factor with zero alpha
    // hides the image and ends the paint early.
    if (const auto material = materialForRendering()) {
        shown = shown * material->color;
    }
    if (shown.a <= 0.0f) {
        return;
    }
    const RectTransform& rect = rectTransform();
    const Rect bounds = rect.rect();
    std::vector<Vector2> screen;
    screen.reserve(local.size());
    for (const Vector2& point : local) {
        screen.emplace_back(rect.TransformPoint(Vector3(point, 0.0f)));
    }
    if (!sprite_ || !sprite_->hasTexture()) {
        painter.FillPolygon(screen, shown);
        return;
    }
    std::vector<Vector2> uvs;
    uvs.reserve(local.size());
    const Vector2 uvMin = sprite_->uvMin();
    const Vector2 uvMax = sprite_->uvMax();
    for (const Vector2& point : local) {
        const Vector2 fraction = bounds.width > 0.0f && bounds.height > 0.0f
                                     ? (point - bounds.position()) / bounds.size()
                                     : Vector2(0.0f);
        uvs.push_back(uvMin + (uvMax - uvMin) * fraction);
    }
    painter.DrawTexturedPolygon(sprite_->HandleForPainting(), screen, uvs, shown);
}

}  // namespace Engine::UI
