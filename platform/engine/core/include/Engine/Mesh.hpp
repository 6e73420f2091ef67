#pragma once
// Mesh data: positions, normals, texture coordinates, vertex colours and triangle
// indices. Renderer backends build their vertex buffers from it and re-upload when
// version() changes. Triangles are clockwise when seen from their front side, so a
// face's normal is cross(b - a, c - a) in the engine's left-handed space.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Bounds.hpp"

namespace Engine {

class Mesh {
public:
    explicit Mesh(std::string name = {});

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Unique for the life of the process; backends key their buffers on it.
    uint64_t id() const { return id_; }
    // Grows with every change of the data.
    uint64_t version() const { return version_; }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<glm::vec4>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    size_t vertexCount() const { return vertices_.size(); }

    // Setting the positions recalculates the bounds. Normals, UVs and colours must be
    // empty or hold one entry per vertex; the backends fill missing ones with defaults.
    void SetVertices(std::vector<glm::vec3> vertices);
    void SetNormals(std::vector<glm::vec3> normals);
    void SetUV(std::vector<glm::vec2> uv);
    void SetColors(std::vector<glm::vec4> colors);
    // Throws ArgumentException when the count is not a multiple of 3 or an index is
    // out of range of the vertices.
    void SetTriangles(std::vector<uint32_t> triangles);
    void Clear();

    // Area-weighted smooth normals over shared vertices; flat where vertices are split.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Vertex colours of every vertex set to one colour.
    void SetUniformColor(const glm::vec4& color);

private:
    void Touch() { ++version_; }

    std::string name_;
    uint64_t id_;
    uint64_t version_ = 1;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<glm::vec4> colors_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace Engine
