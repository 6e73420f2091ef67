/*
 * Holds a mesh's vertex data, triangle indices and bounds, and derives normals and bounds from
 * them. Vertices must be set before triangles, because indices are checked against the vertices
 * present at that moment. The edits end in Touch(), except RecalculateBounds, which SetVertices
 * runs before its own Touch().
 */
#include "Engine/Mesh.hpp"

#include <atomic>

#include "Runtime/Exceptions.hpp"

namespace Engine {

namespace {
// The first mesh gets id 1; the atomic increment gives meshes made on different threads different
// ids.
std::atomic<uint64_t> nextMeshId{1};
}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextMeshId++) {}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
    vertices_ = std::move(vertices);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<glm::vec3> normals) {
    normals_ = std::move(normals);
    Touch();
}

void Mesh::SetUV(std::vector<glm::vec2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetColors(std::vector<glm::vec4> colors) {
    colors_ = std::move(colors);
    Touch();
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
    // Both checks run before the move, so a rejected list leaves the old triangles in place. With
    // 4 vertices, {0, 1, 2, 2, 1, 3} passes, while index 4 throws.
    if (triangles.size() % 3 != 0) {
        throw Runtime::ArgumentException("Triangle index count must be a multiple of 3.", "triangles");
    }
    for (const uint32_t index : triangles) {
        if (index >= vertices_.size()) {
            throw Runtime::ArgumentException("Triangle index is out of range of the vertices.", "triangles");
        }
    }
    triangles_ = std::move(triangles);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds{};
    Touch();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sums(vertices_.size(), glm::vec3(0.0f));
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const uint32_t ia = triangles_[t];
        const uint32_t ib = triangles_[t + 1];
        const uint32_t ic = triangles_[t + 2];
        // The unnormalised cross product weights each face by its area.
        const glm::vec3 face = glm::cross(vertices_[ib] - vertices_[ia], vertices_[ic] - vertices_[ia]);
        sums[ia] += face;
        sums[ib] += face;
        sums[ic] += face;
    }
    for (glm::vec3& n : sums) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or whose faces cancel out, has a near-zero sum; it gets
        // the up vector instead of a division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(sums);
    Touch();
}

void Mesh::RecalculateBounds() {
    // front() below needs at least one vertex.
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    glm::vec3 lo = vertices_.front();
    glm::vec3 hi = vertices_.front();
    for (const glm::vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::SetUniformColor(const glm::vec4& color) {
    colors_.assign(vertices_.size(), color);
    Touch();
}

}  // namespace Engine
