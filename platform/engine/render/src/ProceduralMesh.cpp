#include "Engine/ProceduralMesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Exceptions.hpp"

namespace Engine {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;

// Collects vertices and indices; flat faces get their own vertices and normals,
// smooth surfaces share vertices and get their normals from RecalculateNormals.
class MeshBuilder {
public:
    uint32_t AddVertex(const glm::vec3& position, const glm::vec2& uv) {
        positions.push_back(position);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }

    // Clockwise seen from the front.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }

    void AddFlatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        const uint32_t base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), {a, b, c});
        uvs.insert(uvs.end(), {glm::vec2(0.0f, 0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 0.0f)});
        AddTriangle(base, base + 1, base + 2);
    }

    // a, b, c, d in clockwise order seen from the front.
    void AddFlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
        const uint32_t base = static_cast<uint32_t>(positions.size());
        positions.insert(positions.end(), {a, b, c, d});
        uvs.insert(uvs.end(), {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)});
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base, base + 2, base + 3);
    }

    MeshPtr Build(std::string name) {
        auto mesh = std::make_shared<Mesh>(std::move(name));
        mesh->SetVertices(std::move(positions));
        mesh->SetUV(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        mesh->RecalculateNormals();
        mesh->SetUniformColor(glm::vec4(1.0f));
        return mesh;
    }

    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
};

// A surface of revolution around Y from a profile of (radius, y) points running
// bottom to top; the ends close at the axis when their radius is 0.
MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments, std::string name) {
    MeshBuilder b;
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float angle = TwoPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 p(profile[r].x * std::cos(angle), profile[r].y, profile[r].x * std::sin(angle));
            b.AddVertex(p, glm::vec2(static_cast<float>(s) / static_cast<float>(segments),
                                     static_cast<float>(r) / static_cast<float>(rows - 1)));
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const uint32_t i0 = static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(s);
            const uint32_t i1 = i0 + 1;
            const uint32_t j0 = i0 + stride;
            const uint32_t j1 = j0 + 1;
            // Angle grows from +X towards +Z; seen from outside that runs right to left,
            // so (i0, j0, j1) is clockwise from outside.
            b.AddTriangle(i0, j0, j1);
            b.AddTriangle(i0, j1, i1);
        }
    }
    MeshPtr mesh = b.Build(std::move(name));
    // Seam vertices are duplicated: average their normals so the seam does not show.
    std::vector<glm::vec3> normals = mesh->normals();
    for (int r = 0; r < rows; ++r) {
        const size_t first = static_cast<size_t>(r) * stride;
        const size_t last = first + static_cast<size_t>(segments);
        const glm::vec3 n = glm::normalize(normals[first] + normals[last] + glm::vec3(1e-12f));
        normals[first] = n;
        normals[last] = n;
    }
    mesh->SetNormals(std::move(normals));
    return mesh;
}

// A flat-shaded closed prism from a 2D outline in the XY plane (clockwise seen from
// -Z, the front), extruded along Z and centred on z = 0. The caps are fans from
// `centre`, which must see the whole outline.
MeshPtr Extrude(const std::vector<glm::vec2>& outline, const glm::vec2& centre, float depth, std::string name) {
    MeshBuilder b;
    const float zf = -depth * 0.5f;
    const float zb = depth * 0.5f;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 p = outline[i];
        const glm::vec2 q = outline[(i + 1) % n];
        // Front cap (facing -Z): outline clockwise from the front.
        b.AddFlatTriangle(glm::vec3(centre, zf), glm::vec3(p, zf), glm::vec3(q, zf));
        // Back cap: the same order is anticlockwise from the back, so swap.
        b.AddFlatTriangle(glm::vec3(centre, zb), glm::vec3(q, zb), glm::vec3(p, zb));
        // Side wall, facing outwards.
        b.AddFlatQuad(glm::vec3(p, zf), glm::vec3(p, zb), glm::vec3(q, zb), glm::vec3(q, zf));
    }
    return b.Build(std::move(name));
}

// Flat-shaded solid from an apex above (or below) a closed horizontal ring.
void AddFan(MeshBuilder& b, const glm::vec3& apex, const std::vector<glm::vec3>& ring, bool apexAbove) {
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = ring[i];
        const glm::vec3& q = ring[(i + 1) % n];
        if (apexAbove) {
            b.AddFlatTriangle(apex, q, p);
        } else {
            b.AddFlatTriangle(apex, p, q);
        }
    }
}

std::vector<glm::vec3> Ring(float radius, float y, int count, float phase = 0.0f) {
    std::vector<glm::vec3> ring;
    ring.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float angle = phase + TwoPi * static_cast<float>(i) / static_cast<float>(count);
        ring.emplace_back(radius * std::cos(angle), y, radius * std::sin(angle));
    }
    return ring;
}

// Side band between two rings of equal count, lower below upper, facing outwards.
void AddBand(MeshBuilder& b, const std::vector<glm::vec3>& lower, const std::vector<glm::vec3>& upper) {
    const size_t n = lower.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        b.AddFlatQuad(lower[i], upper[i], upper[j], lower[j]);
    }
}

void RequireAtLeast(int value, int minimum, const char* name) {
    if (value < minimum) {
        throw Runtime::ArgumentOutOfRangeException("Too few segments for the shape.", name);
    }
}

}  // namespace

namespace ProceduralMesh {

MeshPtr Sphere(float radius, int segments, int rings) {
    RequireAtLeast(segments, 3, "segments");
    RequireAtLeast(rings, 2, "rings");
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float phi = Pi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(radius * std::sin(phi), -radius * std::cos(phi));
    }
    MeshPtr mesh = Lathe(profile, segments, "Sphere");
    // A sphere's normals are exact; replace the averaged ones (the poles especially).
    std::vector<glm::vec3> normals;
    normals.reserve(mesh->vertexCount());
    for (const glm::vec3& v : mesh->vertices()) {
        normals.push_back(glm::length(v) > 0.0f ? glm::normalize(v) : glm::vec3(0, 1, 0));
    }
    mesh->SetNormals(std::move(normals));
    return mesh;
}

MeshPtr Box(const glm::vec3& size) {
    MeshBuilder b;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 c[8] = {
        {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
        {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z},
    };
    b.AddFlatQuad(c[0], c[3], c[2], c[1]);  // front (-Z)
    b.AddFlatQuad(c[5], c[6], c[7], c[4]);  // back (+Z)
    b.AddFlatQuad(c[4], c[7], c[3], c[0]);  // left (-X)
    b.AddFlatQuad(c[1], c[2], c[6], c[5]);  // right (+X)
    b.AddFlatQuad(c[3], c[7], c[6], c[2]);  // top (+Y)
    b.AddFlatQuad(c[4], c[0], c[1], c[5]);  // bottom (-Y)
    return b.Build("Box");
}

MeshPtr Cylinder(float radius, float height, int segments) {
    RequireAtLeast(segments, 3, "segments");
    MeshBuilder b;
    const float y0 = -height * 0.5f;
    const float y1 = height * 0.5f;
    const std::vector<glm::vec3> bottom = Ring(radius, y0, segments);
    const std::vector<glm::vec3> top = Ring(radius, y1, segments);
    AddFan(b, glm::vec3(0, y1, 0), top, true);
    AddFan(b, glm::vec3(0, y0, 0), bottom, false);
    // Smooth side: shared vertices per column.
    const uint32_t base = static_cast<uint32_t>(b.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const size_t i = static_cast<size_t>(s % segments);
        b.AddVertex(bottom[i], glm::vec2(static_cast<float>(s) / static_cast<float>(segments), 0));
        b.AddVertex(top[i], glm::vec2(static_cast<float>(s) / static_cast<float>(segments), 1));
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t i0 = base + static_cast<uint32_t>(s) * 2;
        b.AddTriangle(i0, i0 + 1, i0 + 3);
        b.AddTriangle(i0, i0 + 3, i0 + 2);
    }
    MeshPtr mesh = b.Build("Cylinder");
    std::vector<glm::vec3> normals = mesh->normals();
    for (size_t v = base; v < normals.size(); ++v) {
        const glm::vec3 p = mesh->vertices()[v];
        normals[v] = glm::normalize(glm::vec3(p.x, 0.0f, p.z));
    }
    mesh->SetNormals(std::move(normals));
    return mesh;
}

MeshPtr Cone(float radius, float height, int segments) {
    RequireAtLeast(segments, 3, "segments");
    MeshBuilder b;
    const float y0 = -height * 0.5f;
    const std::vector<glm::vec3> base = Ring(radius, y0, segments);
    AddFan(b, glm::vec3(0, height * 0.5f, 0), base, true);
    AddFan(b, glm::vec3(0, y0, 0), base, false);
    return b.Build("Cone");
}

MeshPtr Torus(float majorRadius, float minorRadius, int segments, int sides) {
    RequireAtLeast(segments, 3, "segments");
    RequireAtLeast(sides, 3, "sides");
    // Lying flat (hole along Y) reads as a ring from a camera above the board.
    MeshBuilder b;
    for (int s = 0; s <= segments; ++s) {
        const float u = TwoPi * static_cast<float>(s) / static_cast<float>(segments);
        for (int t = 0; t <= sides; ++t) {
            const float v = TwoPi * static_cast<float>(t) / static_cast<float>(sides);
            const float r = majorRadius + minorRadius * std::cos(v);
            b.AddVertex(glm::vec3(r * std::cos(u), minorRadius * std::sin(v), r * std::sin(u)),
                        glm::vec2(static_cast<float>(s) / static_cast<float>(segments),
                                  static_cast<float>(t) / static_cast<float>(sides)));
        }
    }
    const uint32_t stride = static_cast<uint32_t>(sides + 1);
    for (int s = 0; s < segments; ++s) {
        for (int t = 0; t < sides; ++t) {
            const uint32_t i0 = static_cast<uint32_t>(s) * stride + static_cast<uint32_t>(t);
            const uint32_t i1 = i0 + 1;
            const uint32_t j0 = i0 + stride;
            const uint32_t j1 = j0 + 1;
            b.AddTriangle(i0, i1, j1);
            b.AddTriangle(i0, j1, j0);
        }
    }
    MeshPtr mesh = b.Build("Torus");
    std::vector<glm::vec3> normals;
    normals.reserve(mesh->vertexCount());
    for (const glm::vec3& p : mesh->vertices()) {
        const glm::vec3 ring = glm::normalize(glm::vec3(p.x, 0.0f, p.z) + glm::vec3(1e-12f, 0, 0)) * majorRadius;
        normals.push_back(glm::normalize(p - ring));
    }
    mesh->SetNormals(std::move(normals));
    return mesh;
}

MeshPtr Capsule(float radius, float height, int segments, int rings) {
    RequireAtLeast(segments, 3, "segments");
    RequireAtLeast(rings, 2, "rings");
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float phi = 0.5f * Pi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(radius * std::sin(phi), -half - radius * std::cos(phi));
    }
    for (int r = 0; r <= rings; ++r) {
        const float phi = 0.5f * Pi + 0.5f * Pi * static_cast<float>(r) / static_cast<float>(rings);
        profile.emplace_back(radius * std::sin(phi), half - radius * std::cos(phi));
    }
    return Lathe(profile, segments, "Capsule");
}

MeshPtr Star(int points, float outerRadius, float innerRadius, float depth) {
    RequireAtLeast(points, 3, "points");
    std::vector<glm::vec2> outline;
    // Clockwise from the front (-Z, x right, y up): decreasing angle, starting at the top.
    for (int i = 0; i < points * 2; ++i) {
        const float angle = 0.5f * Pi - Pi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        outline.emplace_back(r * std::cos(angle), r * std::sin(angle));
    }
    return Extrude(outline, glm::vec2(0.0f), depth, "Star");
}

MeshPtr Heart(float size, float depth) {
    std::vector<glm::vec2> outline;
    constexpr int Steps = 48;
    // The classic parametric heart spans about 34 × 29 units; scale it to `size`.
    const float scale = size / 34.0f;
    for (int i = 0; i < Steps; ++i) {
        // t from 0 (the cleft) increasing runs x ≥ 0 first: clockwise from the front.
        const float t = TwoPi * static_cast<float>(i) / static_cast<float>(Steps);
        const float x = 16.0f * std::pow(std::sin(t), 3.0f);
        const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        outline.emplace_back(x * scale, (y + 2.5f) * scale);
    }
    return Extrude(outline, glm::vec2(0.0f, 1.5f * scale), depth * size, "Heart");
}

MeshPtr Gem(float radius, int facets) {
    RequireAtLeast(facets, 3, "facets");
    // A brilliant cut: flat table on top, crown down to the girdle, pavilion to a point.
    MeshBuilder b;
    const float tableY = 0.22f * radius * 2.0f;
    const float girdleY = 0.05f * radius * 2.0f;
    const float culetY = -0.5f * radius * 2.0f;
    const float phase = Pi / static_cast<float>(facets);
    const std::vector<glm::vec3> table = Ring(radius * 0.55f, tableY, facets, phase);
    const std::vector<glm::vec3> girdleTop = Ring(radius, girdleY, facets);
    const std::vector<glm::vec3> girdleRing = Ring(radius, girdleY - 0.06f * radius, facets);
    AddFan(b, glm::vec3(0, tableY, 0), table, true);
    // Crown: each table edge to a girdle vertex pair, as a triangle strip of facets.
    for (int i = 0; i < facets; ++i) {
        const size_t j = static_cast<size_t>((i + 1) % facets);
        const size_t k = static_cast<size_t>(i);
        b.AddFlatTriangle(table[k], girdleTop[j], girdleTop[k]);
        b.AddFlatTriangle(table[k], table[j], girdleTop[j]);
    }
    AddBand(b, girdleRing, girdleTop);
    AddFan(b, glm::vec3(0, culetY, 0), girdleRing, false);
    return b.Build("Gem");
}

MeshPtr Pyramid(float base, float height) {
    MeshBuilder b;
    const float h = base * 0.5f;
    const float y0 = -height * 0.5f;
    const std::vector<glm::vec3> ring = {{h, y0, -h}, {h, y0, h}, {-h, y0, h}, {-h, y0, -h}};
    AddFan(b, glm::vec3(0, height * 0.5f, 0), ring, true);
    b.AddFlatQuad(ring[3], ring[0], ring[1], ring[2]);
    return b.Build("Pyramid");
}

MeshPtr Octahedron(float radius) {
    MeshBuilder b;
    const std::vector<glm::vec3> ring = Ring(radius * 0.8f, 0.0f, 4);
    AddFan(b, glm::vec3(0, radius, 0), ring, true);
    AddFan(b, glm::vec3(0, -radius, 0), ring, false);
    return b.Build("Octahedron");
}

MeshPtr HexPrism(float radius, float height) {
    MeshBuilder b;
    const std::vector<glm::vec3> bottom = Ring(radius, -height * 0.5f, 6);
    const std::vector<glm::vec3> top = Ring(radius, height * 0.5f, 6);
    AddFan(b, glm::vec3(0, height * 0.5f, 0), top, true);
    AddFan(b, glm::vec3(0, -height * 0.5f, 0), bottom, false);
    AddBand(b, bottom, top);
    return b.Build("HexPrism");
}

MeshPtr Cross(float size, float thickness, float depth) {
    const float a = size * 0.5f;
    const float t = thickness * 0.5f;
    // A plus sign, clockwise from the front starting at the top arm's left corner.
    const std::vector<glm::vec2> outline = {
        {-t, a}, {t, a}, {t, t}, {a, t}, {a, -t}, {t, -t},
        {t, -a}, {-t, -a}, {-t, -t}, {-a, -t}, {-a, t}, {-t, t},
    };
    return Extrude(outline, glm::vec2(0.0f), depth, "Cross");
}

MeshPtr Crescent(float radius, float depth) {
    // The part of a disc outside a second, shifted disc: an outer arc running
    // clockwise from the lower tip through the left to the upper tip, and an inner
    // arc from the upper tip back to the lower one. Point i of the outer arc pairs
    // with point S - i of the inner arc, so the caps are strips of quads.
    constexpr int S = 20;
    const float start = 0.3f * Pi;
    const float end = 1.7f * Pi;
    std::vector<glm::vec2> outer;
    for (int i = 0; i <= S; ++i) {
        const float angle = end - (end - start) * static_cast<float>(i) / static_cast<float>(S);
        outer.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    const glm::vec2 innerCentre(radius * 0.45f, 0.0f);
    const glm::vec2 upperTip = outer.back();
    const glm::vec2 lowerTip = outer.front();
    const float innerRadius = glm::length(upperTip - innerCentre);
    const float a0 = std::atan2(upperTip.y - innerCentre.y, upperTip.x - innerCentre.x);
    float a1 = std::atan2(lowerTip.y - innerCentre.y, lowerTip.x - innerCentre.x);
    if (a1 < a0) {
        a1 += TwoPi;
    }
    std::vector<glm::vec2> inner;
    for (int i = 0; i <= S; ++i) {
        const float angle = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(S);
        inner.emplace_back(innerCentre.x + innerRadius * std::cos(angle), innerCentre.y + innerRadius * std::sin(angle));
    }
    inner.front() = upperTip;
    inner.back() = lowerTip;

    MeshBuilder b;
    const float zf = -depth * 0.5f;
    const float zb = depth * 0.5f;
    for (int i = 0; i < S; ++i) {
        const glm::vec2 o0 = outer[static_cast<size_t>(i)];
        const glm::vec2 o1 = outer[static_cast<size_t>(i + 1)];
        const glm::vec2 n0 = inner[static_cast<size_t>(S - i)];
        const glm::vec2 n1 = inner[static_cast<size_t>(S - i - 1)];
        b.AddFlatQuad(glm::vec3(o0, zf), glm::vec3(o1, zf), glm::vec3(n1, zf), glm::vec3(n0, zf));
        b.AddFlatQuad(glm::vec3(o0, zb), glm::vec3(n0, zb), glm::vec3(n1, zb), glm::vec3(o1, zb));
    }
    // The outline, clockwise from the front: the outer arc, then the inner arc.
    std::vector<glm::vec2> outline = outer;
    outline.insert(outline.end(), inner.begin() + 1, inner.end() - 1);
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 p = outline[i];
        const glm::vec2 q = outline[(i + 1) % n];
        b.AddFlatQuad(glm::vec3(p, zf), glm::vec3(p, zb), glm::vec3(q, zb), glm::vec3(q, zf));
    }
    return b.Build("Crescent");
}

MeshPtr Tetrahedron(float size) {
    MeshBuilder b;
    const float h = size;
    const std::vector<glm::vec3> ring = Ring(size * 0.85f, -h * 0.4f, 3, 0.5f * Pi);
    AddFan(b, glm::vec3(0, h * 0.6f, 0), ring, true);
    b.AddFlatTriangle(ring[0], ring[1], ring[2]);
    return b.Build("Tetrahedron");
}

MeshPtr Drop(float radius, int segments, int rings) {
    RequireAtLeast(segments, 3, "segments");
    RequireAtLeast(rings, 2, "rings");
    // A sphere drawn out to a point on top: r(phi) = radius sin(phi) faded towards the tip.
    std::vector<glm::vec2> profile;
    for (int r = 0; r <= rings; ++r) {
        const float f = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = Pi * f;
        const float taper = f < 0.5f ? 1.0f : 1.0f - (f - 0.5f) * 0.9f;
        profile.emplace_back(radius * std::sin(phi) * taper, -radius * std::cos(phi) * (f < 0.5f ? 1.0f : 1.6f));
    }
    profile.back().x = 0.0f;
    MeshPtr mesh = Lathe(profile, segments, "Drop");
    return mesh;
}

MeshPtr Slab(float width, float depth, float thickness) {
    MeshPtr mesh = Box(glm::vec3(width, thickness, depth));
    std::vector<glm::vec3> vertices = mesh->vertices();
    for (glm::vec3& v : vertices) {
        v.y -= thickness * 0.5f;
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetName("Slab");
    return mesh;
}

MeshPtr Quad(float width, float height) {
    MeshBuilder b;
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    b.AddFlatQuad(glm::vec3(-w, -h, 0), glm::vec3(-w, h, 0), glm::vec3(w, h, 0), glm::vec3(w, -h, 0));
    return b.Build("Quad");
}

MeshPtr Create(PieceShape shape) {
    switch (shape) {
        case PieceShape::Sphere: return Sphere();
        case PieceShape::Cube: return Box(glm::vec3(0.8f));
        case PieceShape::Cylinder: return Cylinder();
        case PieceShape::Cone: return Cone();
        case PieceShape::Torus: return Torus();
        case PieceShape::Capsule: return Capsule();
        case PieceShape::Star: return Star();
        case PieceShape::Heart: return Heart();
        case PieceShape::Gem: return Gem();
        case PieceShape::Pyramid: return Pyramid();
        case PieceShape::Octahedron: return Octahedron();
        case PieceShape::HexPrism: return HexPrism();
        case PieceShape::Cross: return Cross();
        case PieceShape::Crescent: return Crescent();
        case PieceShape::Tetrahedron: return Tetrahedron();
        case PieceShape::Drop: return Drop();
    }
    throw Runtime::ArgumentOutOfRangeException("Unknown piece shape.", "shape");
}

std::string_view ShapeName(PieceShape shape) {
    static constexpr std::array<std::string_view, PieceShapeCount> Names = {
        "Sphere", "Cube", "Cylinder", "Cone", "Torus", "Capsule", "Star", "Heart",
        "Gem", "Pyramid", "Octahedron", "HexPrism", "Cross", "Crescent", "Tetrahedron", "Drop",
    };
    const int index = static_cast<int>(shape);
    if (index < 0 || index >= PieceShapeCount) {
        throw Runtime::ArgumentOutOfRangeException("Unknown piece shape.", "shape");
    }
    return Names[static_cast<size_t>(index)];
}

std::vector<glm::vec3> ConvexHullPoints(const Mesh& mesh, float mergeDistance) {
    std::vector<glm::vec3> points;
    const float limit = mergeDistance * mergeDistance;
    for (const glm::vec3& v : mesh.vertices()) {
        const bool known = std::any_of(points.begin(), points.end(), [&](const glm::vec3& p) {
            const glm::vec3 d = p - v;
            return glm::dot(d, d) <= limit;
        });
        if (!known) {
            points.push_back(v);
        }
    }
    return points;
}

}  // namespace ProceduralMesh

namespace PiecePalette {

glm::vec4 Color(int index) {
    static constexpr std::array<glm::vec4, Count> Colors = {
        glm::vec4(0.90f, 0.20f, 0.22f, 1.0f),  // red
        glm::vec4(0.18f, 0.48f, 0.92f, 1.0f),  // blue
        glm::vec4(0.98f, 0.80f, 0.15f, 1.0f),  // yellow
        glm::vec4(0.25f, 0.75f, 0.30f, 1.0f),  // green
        glm::vec4(0.62f, 0.30f, 0.85f, 1.0f),  // purple
        glm::vec4(0.98f, 0.52f, 0.10f, 1.0f),  // orange
        glm::vec4(0.20f, 0.82f, 0.85f, 1.0f),  // cyan
        glm::vec4(0.95f, 0.45f, 0.70f, 1.0f),  // pink
        glm::vec4(0.55f, 0.35f, 0.20f, 1.0f),  // brown
        glm::vec4(0.95f, 0.95f, 0.95f, 1.0f),  // white
        glm::vec4(0.60f, 0.85f, 0.20f, 1.0f),  // lime
        glm::vec4(0.25f, 0.25f, 0.32f, 1.0f),  // charcoal
    };
    const int wrapped = ((index % Count) + Count) % Count;
    return Colors[static_cast<size_t>(wrapped)];
}

}  // namespace PiecePalette

PieceLook PieceLookFor(int kindIndex) {
    if (kindIndex < 0) {
        throw Runtime::ArgumentOutOfRangeException("Piece kind index must not be negative.", "kindIndex");
    }
    const auto shape = static_cast<PieceShape>(kindIndex % PieceShapeCount);
    // Past the shape count, shift the colour so the second round of shapes differs.
    const int colorIndex = kindIndex + (kindIndex / PieceShapeCount) * 5;
    return PieceLook{shape, PiecePalette::Color(colorIndex)};
}

}  // namespace Engine
