#pragma once
#include "Engine/Collider.hpp"

namespace Engine {

// A capsule around `center` along `direction` (0 = X, 1 = Y, 2 = Z): `height` end to
// end, caps included, and `radius`. A height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    const Vector3& center() const noexcept { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const noexcept { return radius_; }
    void SetRadius(float radius);
    float height() const noexcept { return height_; }
    void SetHeight(float height);
    int direction() const noexcept { return direction_; }
    // Throws ArgumentOutOfRangeException for a direction other than 0, 1 or 2.
    void SetDirection(int direction);

protected:
    void BuildShape(Detail::ShapeBundle& bundle, const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace Engine
