/*
 * Paints small pictures of the piece shapes on the CPU. ForKind looks up the shape and colour of a
 * kind and hands them to Shape, which samples each pixel several times. Every sample asks Inside,
 * a pure yes or no test on a silhouette centred on the origin, and the counts of hits become the
 * pixel's colour and alpha. A new shape therefore needs only a new case in Inside.
 */
#include "Engine/ProceduralIcon.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "Runtime/Exceptions.hpp"

namespace Engine::ProceduralIcon {

namespace {

using glm::vec2;

constexpr float Pi = 3.14159265358979f;

// Even-odd crossing test.
bool InPolygon(const vec2 p, const std::vector<vec2>& points) {
    bool inside = false;
    // j trails i by one and starts at the last point, which closes the polygon. With no points the
    // loop does not run and the result is false.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const vec2 a = points[i];
        const vec2 b = points[j];
        // The edge must cross the height of p, with one end strictly above and the other not. This
        // counts a corner shared by two edges consistently and rules out level edges, so the
        // division never sees b.y == a.y.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

bool InCircle(const vec2 p, const vec2 center, const float radius) {
    const vec2 d = p - center;
    return glm::dot(d, d) <= radius * radius;
}

bool InEllipse(const vec2 p, const vec2 center, const vec2 radii) {
    const vec2 d = (p - center) / radii;
    return glm::dot(d, d) <= 1.0f;
}

std::vector<vec2> RegularPolygon(const int corners, const float radius, const float startAngle) {
    std::vector<vec2> points;
    for (int i = 0; i < corners; ++i) {
        const float angle = startAngle + 2.0f * Pi * static_cast<float>(i) / static_cast<float>(corners);
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// Ten corners 36 degrees apart, starting at the top, alternate between the outer and inner radius
// to give five tips.
std::vector<vec2> StarPoints() {
    std::vector<vec2> points;
    for (int i = 0; i < 10; ++i) {
        const float radius = i % 2 == 0 ? 0.92f : 0.4f;
        const float angle = Pi / 2.0f + Pi * static_cast<float>(i) / 5.0f;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

// Whether p (the picture spans -1..1 on both axes, y up) is inside the silhouette.
bool Inside(const PieceShape shape, const vec2 p) {
    // Never destroyed: a picture may still be painting on a worker while the process exits.
    static const std::vector<vec2>& star = *new std::vector<vec2>(StarPoints());
    static const std::vector<vec2>& hexagon = *new std::vector<vec2>(RegularPolygon(6, 0.88f, Pi / 2.0f));
    switch (shape) {
        case PieceShape::Sphere: return InCircle(p, vec2(0.0f), 0.85f);
        case PieceShape::Cube: return std::fabs(p.x) <= 0.72f && std::fabs(p.y) <= 0.72f;
        case PieceShape::Cylinder:
            // Mirroring y lets one ellipse test round off both ends, so the silhouette reaches
            // 0.62 + 0.22 = 0.84 up and down.
            return std::fabs(p.x) <= 0.6f &&
                   (std::fabs(p.y) <= 0.62f || InEllipse(vec2(p.x, std::fabs(p.y)), vec2(0.0f, 0.62f), vec2(0.6f, 0.22f)));
        case PieceShape::Cone:
            return InPolygon(p, {{0.0f, 0.9f}, {0.72f, -0.62f}, {-0.72f, -0.62f}}) ||
                   InEllipse(p, vec2(0.0f, -0.62f), vec2(0.72f, 0.22f));
        case PieceShape::Torus: return InCircle(p, vec2(0.0f), 0.9f) && !InCircle(p, vec2(0.0f), 0.42f);
        case PieceShape::Capsule: {
            // The circle is centred on the point of the middle segment nearest to p. At p.y = 0.7
            // the centre is 0.45 and 0.25 remains; at p.y = 0.2 nothing remains and only the width
            // counts.
            const float y = std::clamp(p.y, -0.45f, 0.45f);
            return InCircle(p, vec2(0.0f, y), 0.42f);
        }
        case PieceShape::Star: return InPolygon(p, star);
        case PieceShape::Heart: {
            // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, scaled into the picture.
            const float x = p.x * 1.25f;
            // The offset moves the heart down: on the axis it spans p.y from -0.92 to 0.68.
            const float y = p.y * 1.25f + 0.15f;
            const float a = x * x + y * y - 1.0f;
            return a * a * a - x * x * y * y * y <= 0.0f;
        }
        case PieceShape::Gem:
            return InPolygon(p, {{-0.88f, 0.3f}, {-0.48f, 0.75f}, {0.48f, 0.75f}, {0.88f, 0.3f}, {0.0f, -0.9f}});
        case PieceShape::Pyramid: return InPolygon(p, {{-0.9f, -0.75f}, {0.9f, -0.75f}, {0.0f, 0.85f}});
        case PieceShape::Octahedron: return std::fabs(p.x) / 0.68f + std::fabs(p.y) / 0.92f <= 1.0f;
        case PieceShape::HexPrism: return InPolygon(p, hexagon);
        case PieceShape::Cross:
            return (std::fabs(p.x) <= 0.28f && std::fabs(p.y) <= 0.88f) ||
                   (std::fabs(p.y) <= 0.28f && std::fabs(p.x) <= 0.88f);
        case PieceShape::Crescent:
            return InCircle(p, vec2(0.0f), 0.88f) && !InCircle(p, vec2(0.38f, 0.22f), 0.7f);
        case PieceShape::Tetrahedron: return InPolygon(p, {{0.0f, -0.88f}, {0.9f, 0.7f}, {-0.9f, 0.7f}});
        case PieceShape::Drop:
            return InCircle(p, vec2(0.0f, -0.28f), 0.58f) ||
                   InPolygon(p, {{0.0f, 0.92f}, {0.5f, -0.02f}, {-0.5f, -0.02f}});
    }
    // A value outside the cases has no inside, so Shape paints it fully transparent.
    return false;
}

}  // namespace

Texture2DPtr Shape(const PieceShape shape, const glm::vec4& color, const int size) {
    if (size < 8 || size > 1024) {
        throw Runtime::ArgumentOutOfRangeException("Icon size must be between 8 and 1024 pixels.", "size");
    }
    auto texture = std::make_shared<Texture2D>(size, size);
    const glm::vec4 outline(glm::vec3(color) * 0.45f, color.a);
    // 4 x 4 samples a pixel smooth the edges; a sample inside the shape but outside the
    // same shape shrunk by 12% is outline.
    constexpr int Samples = 4;
    // Scaling the sample up equals shrinking the shape about the origin. For the sphere of radius
    // 0.85, a sample at 0.8 moves to about 0.91 and counts as outline.
    constexpr float Shrink = 1.0f / 0.88f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int fill = 0;
            int edge = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid in the pixel. For size 8 the
                    // first is 0.125 / 8 * 2 - 1 = -0.96875. Row 0 is the bottom of the picture,
                    // since y points up.
                    const vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Samples) / static_cast<float>(size) * 2.0f - 1.0f,
                                 (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Samples) / static_cast<float>(size) * 2.0f - 1.0f);
                    if (!Inside(shape, p)) {
                        continue;
                    }
                    if (Inside(shape, p * Shrink)) {
                        ++fill;
                    } else {
                        ++edge;
                    }
                }
            }
            const int covered = fill + edge;
            // Leaving here also keeps the division by covered below from dividing by zero.
            if (covered == 0) {
                texture->SetPixel(x, y, glm::vec4(0.0f));
                continue;
            }
            // Colour is averaged over the covered samples only, so empty ones do not darken the
            // rim; they lower just the alpha. With fill 2 and edge 6, rgb is (2 + 6 * 0.45) / 8 =
            // 0.5875 of the colour and alpha is halved.
            const glm::vec3 rgb = (glm::vec3(color) * static_cast<float>(fill) + glm::vec3(outline) * static_cast<float>(edge)) /
                                  static_cast<float>(covered);
            const float alpha = color.a * static_cast<float>(covered) / static_cast<float>(Samples * Samples);
            texture->SetPixel(x, y, glm::vec4(rgb, alpha));
        }
    }
    return texture;
}

Texture2DPtr ForKind(const int kindIndex, const int size) {
    // A negative index throws here, before any painting; large ones wrap around the shapes with a
    // shifted colour.
    const PieceLook look = PieceLookFor(kindIndex);
    return Shape(look.shape, look.color, size);
}

}  // namespace Engine::ProceduralIcon
