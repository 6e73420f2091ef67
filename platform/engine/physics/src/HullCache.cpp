/*
 * Reduces mesh vertices to small hull point sets and remembers them at two levels. Points looks
 * for a finished entry first; on a miss it takes the unscaled points from SimplifiedOf, scales a
 * copy, moves the faces in by the margin and stores the result. Simplifying runs over the mesh's
 * full vertex list, so that level is kept when the scaled one is emptied.
 */
#include "HullCache.hpp"

#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine::Detail {

namespace {

// Scaled entries are cheap to rebuild from the simplified points; a scale animated on a
// live collider must not grow the cache without end.
constexpr std::size_t kMaxScaledEntries = 4096;

std::vector<Vector3> ExactHull(const std::vector<Vector3>& points) {
    std::vector<Vector3> hull;
    if (points.empty()) {
        return hull;
    }
    btConvexHullComputer computer;
    const btScalar result = computer.compute(&points.front().x, static_cast<int>(sizeof(Vector3)),
                                             static_cast<int>(points.size()), 0.0f, 0.0f);
    // When Bullet cannot build a hull, the input points are handed back as they are, so callers
    // still have something to work with.
    if (result < 0.0f || computer.vertices.size() == 0) {
        return points;
    }
    hull.reserve(static_cast<std::size_t>(computer.vertices.size()));
    for (int i = 0; i < computer.vertices.size(); ++i) {
        const btVector3& v = computer.vertices[i];
        hull.emplace_back(v.x(), v.y(), v.z());
    }
    return hull;
}

// The six axes, then points spread evenly over the sphere (a golden-angle spiral).
std::vector<Vector3> Directions(int count) {
    std::vector<Vector3> directions = {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0),
                                       Vector3(0, -1, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)};
    // For a count of 32 this leaves 26 spiral points. A count below six leaves none, and the
    // resize at the end cuts the axes down too.
    const int spiral = std::max(count - static_cast<int>(directions.size()), 0);
    const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < spiral; ++i) {
        // The half step keeps the spiral off the poles, which the y axes already cover: with 26
        // points, y runs from about 0.96 to -0.96.
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(spiral);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float angle = golden * static_cast<float>(i);
        directions.emplace_back(ring * std::cos(angle), y, ring * std::sin(angle));
    }
    directions.resize(static_cast<std::size_t>(std::min<int>(count, static_cast<int>(directions.size()))));
    return directions;
}

}  // namespace

std::vector<Vector3> SimplifiedHull(const std::vector<Vector3>& points, int maxPoints) {
    std::vector<Vector3> hull = ExactHull(points);
    if (static_cast<int>(hull.size()) <= maxPoints) {
        return hull;
    }
    std::vector<Vector3> kept;
    for (const Vector3& direction : Directions(maxPoints)) {
        const auto extreme = std::max_element(hull.begin(), hull.end(), [&](const Vector3& a, const Vector3& b) {
            return glm::dot(a, direction) < glm::dot(b, direction);
        });
        // One corner can be the farthest in several directions, so it is kept once and the result
        // may hold fewer than maxPoints.
        if (std::find(kept.begin(), kept.end(), *extreme) == kept.end()) {
            kept.push_back(*extreme);
        }
    }
    return kept;
}

const std::vector<Vector3>& HullCache::SimplifiedOf(const Mesh& mesh) {
    Simplified& entry = simplified_[mesh.id()];
    // A new entry starts at version 0 without points and is filled when the mesh reports a
    // different version. Only the latest version of each mesh is held here.
    if (entry.version != mesh.version()) {
        entry.version = mesh.version();
        entry.points = SimplifiedHull(mesh.vertices());
    }
    return entry.points;
}

const std::vector<btVector3>& HullCache::Points(const Mesh& mesh, const Vector3& scale, float margin) {
    // Scales are compared exactly, so even a tiny difference makes a separate entry.
    const ScaledKey key{mesh.id(), mesh.version(), scale.x, scale.y, scale.z, margin};
    const auto found = scaled_.find(key);
    if (found != scaled_.end()) {
        return found->second;
    }
    // Emptying happens before the insert, so the map stays within the limit, but every reference
    // handed out earlier becomes invalid.
    if (scaled_.size() >= kMaxScaledEntries) {
        scaled_.clear();
    }
    std::vector<Vector3> scaled = SimplifiedOf(mesh);
    for (Vector3& point : scaled) {
        point *= scale;
    }
    std::vector<btVector3> points;
    if (!scaled.empty()) {
        btConvexHullComputer hull;
        const int stride = static_cast<int>(sizeof(Vector3));
        const int count = static_cast<int>(scaled.size());
        // The faces move in by the margin, but by no more than half the distance from the
        // centre to the nearest face, so thin hulls keep their shape.
        const btScalar result = hull.compute(&scaled.front().x, stride, count, margin, 0.5f);
        // If moving the faces in fails, the hull is built without it. The margin the collider adds
        // then lies outside the mesh's hull.
        if (result < 0.0f || hull.vertices.size() == 0) {
            hull.compute(&scaled.front().x, stride, count, 0.0f, 0.0f);
        }
        // Moving the faces in can split a corner into several; simplify again to stay
        // within the cap.
        std::vector<Vector3> moved;
        moved.reserve(static_cast<std::size_t>(hull.vertices.size()));
        for (int i = 0; i < hull.vertices.size(); ++i) {
            const btVector3& v = hull.vertices[i];
            moved.emplace_back(v.x(), v.y(), v.z());
        }
        if (static_cast<int>(moved.size()) > kMaxHullPoints) {
            moved = SimplifiedHull(moved);
        }
        points.reserve(moved.size());
        for (const Vector3& v : moved) {
            points.emplace_back(v.x, v.y, v.z);
        }
    }
    // An empty mesh is stored too, as an empty list, so asking again is a plain lookup.
    return scaled_.emplace(key, std::move(points)).first->second;
}

void HullCache::Clear() {
    simplified_.clear();
    scaled_.clear();
}

}  // namespace Engine::Detail
