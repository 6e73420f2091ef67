#pragma once
#include "Engine/Collider.hpp"

namespace Engine {

// A box of `size` (edge lengths, local space) around `center`.
class BoxCollider : public Collider {
public:
    const Vector3& center() const noexcept { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const noexcept { return size_; }
    void SetSize(const Vector3& size);

protected:
    void BuildShape(Detail::ShapeBundle& bundle, const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_{0.0f};
    Vector3 size_{1.0f};
};

}  // namespace Engine
