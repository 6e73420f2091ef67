#pragma once
// Graphic: a visible element (text, image) that can also be a raycast target. Its
// colour (alpha included) is an animation target: clips with colour curves on the
// graphic's path drive color().
#include <Engine/AnimatedColor.hpp>
#include <Engine/Behaviour.hpp>

#include "Engine/UI/Color.hpp"
#include "Engine/UI/Painter.hpp"

namespace Engine::UI {

class Canvas;
class RectTransform;

class Graphic : public Behaviour, public IAnimatedColor {
public:
    const Color& color() const noexcept { return color_; }
    void SetColor(const Color& value) { color_ = value; }

    glm::vec4 animatedColor() const override { return {color_.r, color_.g, color_.b, color_.a}; }
    void SetAnimatedColor(const glm::vec4& value) override { color_ = Color(value.r, value.g, value.b, value.a); }

    // Whether pointer events stop at this graphic.
    bool raycastTarget() const noexcept { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform& rectTransform() const;
    // The nearest canvas above, or nullptr.
    Canvas* canvas() const;

    // True when the screen point falls on this graphic (its rectangle by default).
    virtual bool Raycast(const Vector2& screenPoint) const;

    // Emits this graphic's primitives with `tint` (canvas-group alpha, selectable state)
    // multiplied into its colour.
    virtual void Paint(Painter& painter, const Color& tint) const = 0;

    // Extra tint set by a Selectable's transition (pressed, disabled ...).
    const Color& stateTint() const noexcept { return stateTint_; }
    void SetStateTint(const Color& value) { stateTint_ = value; }

    // This graphic's rectangle as four screen-space corners.
    Quad ScreenQuad() const;

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace Engine::UI
