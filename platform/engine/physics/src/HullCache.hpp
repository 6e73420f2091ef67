#pragma once
// Convex hulls for mesh colliders. A render mesh keeps every vertex its shading needs
// (a smooth sphere has hundreds), and a hull's contact cost grows with its point count,
// so hulls are built from a simplified point set of at most kMaxHullPoints: the mesh's
// own hull vertices when there are few enough, otherwise the hull's extreme points
// along a fixed set of directions (the six axes first, so the box around the mesh is
// kept). Many pieces share one mesh, so the points are cached per mesh version and per
// scale; the engine reset empties the cache.
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Engine/Math.hpp"
#include "Engine/Mesh.hpp"

namespace Engine::Detail {

inline constexpr int kMaxHullPoints = 32;

// The hull vertices of `points`, at most `maxPoints` of them (see above). Empty input
// gives an empty result.
std::vector<Vector3> SimplifiedHull(const std::vector<Vector3>& points, int maxPoints = kMaxHullPoints);

class HullCache {
public:
    // The hull points of `mesh` at `scale`, moved in by `margin` (Bullet adds the margin
    // back around the hull, so the collider matches the simplified mesh). The reference
    // stays valid until the next call or Clear.
    const std::vector<btVector3>& Points(const Mesh& mesh, const Vector3& scale, float margin);

    void Clear();
    std::size_t meshCount() const { return simplified_.size(); }
    std::size_t scaledCount() const { return scaled_.size(); }

private:
    struct Simplified {
        std::uint64_t version = 0;
        std::vector<Vector3> points;
    };
    using ScaledKey = std::tuple<std::uint64_t, std::uint64_t, float, float, float, float>;

    const std::vector<Vector3>& SimplifiedOf(const Mesh& mesh);

    std::unordered_map<std::uint64_t, Simplified> simplified_;  // by mesh id
    std::map<ScaledKey, std::vector<btVector3>> scaled_;       // by mesh id, version, scale, margin
};

}  // namespace Engine::Detail
