#pragma once
// Image: a sprite, or a plain coloured rectangle when there is none, optionally
// filled only partly (fillAmount) for bars and radial timers.
#include <memory>

#include "Engine/UI/Graphic.hpp"
#include "Engine/UI/Sprite.hpp"

namespace Engine::UI {

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Where a fill starts: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1;
    // radial: BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3 (Radial90), Bottom 0,
    // Left 1, Top 2, Right 3 (Radial180 and Radial360).

    const std::shared_ptr<const Sprite>& sprite() const noexcept { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> value) { sprite_ = std::move(value); }

    Type type() const noexcept { return type_; }
    void SetType(Type value) { type_ = value; }
    FillMethod fillMethod() const noexcept { return fillMethod_; }
    void SetFillMethod(FillMethod value) { fillMethod_ = value; }
    int fillOrigin() const noexcept { return fillOrigin_; }
    void SetFillOrigin(int value) { fillOrigin_ = value; }
    bool fillClockwise() const noexcept { return fillClockwise_; }
    void SetFillClockwise(bool value) { fillClockwise_ = value; }
    // Kept within 0..1.
    float fillAmount() const noexcept { return fillAmount_; }
    void SetFillAmount(float value);
    bool preserveAspect() const noexcept { return preserveAspect_; }
    void SetPreserveAspect(bool value) { preserveAspect_ = value; }

    const std::shared_ptr<UiMaterial>& material() const noexcept { return material_; }
    void SetMaterial(std::shared_ptr<UiMaterial> value) { material_ = std::move(value); }
    // The material drawing uses; subclasses may substitute one (e.g. another shader).
    virtual std::shared_ptr<UiMaterial> materialForRendering() const;

    // Sizes the rectangle to the sprite's pixel size (in canvas units at the canvas's
    // reference pixels per unit), keeping its anchor point. Nothing without a sprite.
    void SetNativeSize();

    // The visible part of the filled rectangle in local space (for tests and drawing):
    // the polygon covered at the current fillAmount.
    std::vector<Vector2> FilledLocalPolygon() const;

    void Paint(Painter& painter, const Color& tint) const override;

private:
    std::shared_ptr<const Sprite> sprite_;
    std::shared_ptr<UiMaterial> material_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
};

}  // namespace Engine::UI
