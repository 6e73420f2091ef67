#pragma once
#include "Engine/Collider.hpp"

namespace Engine {

// A sphere of `radius` around `center`; scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    const Vector3& center() const noexcept { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const noexcept { return radius_; }
    void SetRadius(float radius);

protected:
    void BuildShape(Detail::ShapeBundle& bundle, const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace Engine
