/*
 * Paints the interface icons from formulas instead of image files. Small shape tests say whether a
 * point lies in a figure, and Paint combines them into a colour or nothing for each icon. Draw
 * samples Paint across a pixel grid to make a texture, and Pictures wraps one such call per icon
 * into a named atlas entry. SpriteOf goes the other way, fetching a finished sprite from the
 * shared atlas.
 */
#include "Pemble/Tiles/UI/Icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Pemble/Tiles/UI/PictureAtlas.hpp"
#include "Runtime/Exceptions.hpp"

namespace Pemble::Tiles::Icons {

namespace {

using glm::vec2;
using Engine::UI::Color;

// Must equal the number of Icon enumerators: Pictures casts each index from 0 up to an Icon, and
// NameOf sizes its table by it.
constexpr int IconCount = 10;
constexpr int SpriteSize = 128;
constexpr float Pi = 3.14159265358979f;

glm::vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }
// A factor below 1 darkens and one above 1 brightens, as for the clock's ticks; alpha is kept and
// nothing is clamped here.
glm::vec4 Shade(const Color& c, const float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

bool InCircle(const vec2 p, const vec2 centre, const float radius) {
    const vec2 d = p - centre;
    return glm::dot(d, d) <= radius * radius;
}

bool InEllipse(const vec2 p, const vec2 centre, const vec2 radii) {
    // Dividing by the radii turns the ellipse into a unit circle, so neither radius may be zero.
    // With radii 0.26 and 0.19, an offset of (0.26, 0) becomes (1, 0), just on the edge.
    const vec2 d = (p - centre) / radii;
    return glm::dot(d, d) <= 1.0f;
}

bool InBox(const vec2 p, const vec2 min, const vec2 max) { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }

// Within half the width of the segment a-b.
bool NearSegment(const vec2 p, const vec2 a, const vec2 b, const float width) {
    const vec2 ab = b - a;
    // The position along the segment of the point nearest to p, 0 at a and 1 at b. The clamp gives
    // the stroke round ends; a and b must differ, or the division is by zero.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    const vec2 d = p - (a + ab * t);
    // Compares squares to avoid a root, and 0.25 turns the squared width into the squared half
    // width: a width of 0.16 accepts points up to 0.08 away.
    return glm::dot(d, d) <= width * width * 0.25f;
}

bool InHeart(const vec2 p, const float scale) {
    // (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, fitted into the picture.
    const float x = p.x * 1.2f / scale;
    // The offset lowers the heart to centre it, since the curve reaches further up than down. At
    // scale 1 its lower tip, y = -1 on the curve, lands at p.y = -1.12 / 1.2, about -0.93.
    const float y = p.y * 1.2f / scale + 0.12f;
    const float a = x * x + y * y - 1.0f;
    return a * a * a - x * x * y * y * y <= 0.0f;
}

// The speaker: a box with a cone opening to the right, on the left half.
bool InSpeaker(const vec2 p) {
    if (InBox(p, {-0.78f, -0.24f}, {-0.42f, 0.24f})) {
        return true;
    }
    if (p.x < -0.44f || p.x > 0.02f) {
        return false;
    }
    // The cone's half height grows linearly from 0.24 at x = -0.44, matching the box, to 0.64 at x
    // = 0.02. The cone starts 0.02 inside the box, so no gap shows between them.
    const float half = 0.24f + (p.x + 0.44f) / 0.46f * 0.40f;
    return std::fabs(p.y) <= half;
}

// Sound waves: two arcs right of the cone.
bool InWaves(const vec2 p) {
    const vec2 d = p - vec2(0.0f, 0.0f);
    const float r = glm::length(d);
    // Keeps a wedge of 50 degrees to either side of the x axis; the two radius bands below then
    // cut the arcs out of it.
    if (d.x <= 0.0f || std::fabs(std::atan2(d.y, d.x)) > 50.0f * Pi / 180.0f) {
        return false;
    }
    return (r >= 0.30f && r <= 0.44f) || (r >= 0.58f && r <= 0.72f);
}

bool InCross(const vec2 p, const vec2 centre, const float half, const float width) {
    return NearSegment(p, centre + vec2(-half, -half), centre + vec2(half, half), width) ||
           NearSegment(p, centre + vec2(-half, half), centre + vec2(half, -half), width);
}

// Two beamed notes.
bool InNote(const vec2 p) {
    // The two note heads; the stems below start at the heads' centre heights, so they overlap and
    // join.
    if (InEllipse(p, {-0.40f, -0.52f}, {0.26f, 0.19f}) || InEllipse(p, {0.42f, -0.38f}, {0.26f, 0.19f})) {
        return true;
    }
    if (InBox(p, {-0.24f, -0.52f}, {-0.12f, 0.62f}) || InBox(p, {0.58f, -0.38f}, {0.70f, 0.76f})) {
        return true;
    }
    // The beam joining the stems' tops, slanting up to the right.
    if (p.x < -0.24f || p.x > 0.70f) {
        return false;
    }
    // The beam's top runs from 0.62 at x = -0.24 to 0.76 at x = 0.70, the heights of the two
    // stems, over a span of 0.94.
    const float top = 0.62f + (p.x + 0.24f) / 0.94f * 0.14f;
    return p.y <= top + 0.02f && p.y >= top - 0.20f;
}

// The clock: a face in a thick rim, twelve ticks, the hands at two o'clock.
std::optional<glm::vec4> PaintClock(const vec2 p) {
    const float r = glm::length(p);
    if (r > 0.92f) {
        return std::nullopt;
    }
    if (r > 0.74f) {
        return Rgba(Colors::ClockRim);
    }
    // Tested before the ticks and the face so that the hands and the hub lie on top.
    if (NearSegment(p, {0.0f, 0.0f}, {0.0f, 0.54f}, 0.13f) || NearSegment(p, {0.0f, 0.0f}, {0.36f, 0.12f}, 0.13f) ||
        InCircle(p, {0.0f, 0.0f}, 0.1f)) {
        return Rgba(Colors::ClockHands);
    }
    const float angle = std::atan2(p.y, p.x);
    const float step = Pi / 6.0f;
    // The nearest multiple of 30 degrees. The difference times r is an arc length, so ticks keep
    // the same thickness along their length. At 40 degrees and r = 0.64 the nearest is 30, the arc
    // is about 0.11, and the point is plain face.
    const float nearest = std::round(angle / step) * step;
    if (r > 0.58f && r < 0.70f && std::fabs(angle - nearest) * r < 0.04f) {
        return Shade(Colors::ClockHands, 1.6f);
    }
    return Rgba(Colors::ClockFace);
}

// The emptied tray: an open tray of three slots, an arrow rising out of it.
std::optional<glm::vec4> PaintClearTray(const vec2 p) {
    if (InBox(p, {-0.86f, -0.78f}, {0.86f, -0.26f})) {
        // The slots run up to the tray's top edge, -0.26, which makes them look open above.
        const bool slot = p.y > -0.64f && (InBox(p, {-0.74f, -0.64f}, {-0.30f, -0.26f}) ||
                                           InBox(p, {-0.22f, -0.64f}, {0.22f, -0.26f}) ||
                                           InBox(p, {0.30f, -0.64f}, {0.74f, -0.26f}));
        return slot ? Shade(Colors::TrayBody, 0.55f) : Rgba(Colors::TrayBody);
    }
    // The arrow: a shaft and a head pointing up.
    if (InBox(p, {-0.14f, -0.16f}, {0.14f, 0.36f})) {
        return Rgba(Colors::TrayArrow);
    }
    // The head narrows from a half width of about 0.42 at y = 0.30 to a point at 0.88, and
    // overlaps the shaft up to 0.36.
    if (p.y >= 0.30f && p.y <= 0.88f && std::fabs(p.x) <= (0.88f - p.y) * 0.72f) {
        return Rgba(Colors::TrayArrow);
    }
    return std::nullopt;
}

// The colour of the icon at p (-1..1 on both axes, y up), or none where it is transparent.
std::optional<glm::vec4> Paint(const Icon icon, const vec2 p) {
    // In each case the first matching test wins, so details and overlays have to come before the
    // larger shape they lie on.
    switch (icon) {
        case Icon::Coin:
            if (!InCircle(p, {0.0f, 0.0f}, 0.92f)) {
                return std::nullopt;
            }
            if (!InCircle(p, {0.0f, 0.0f}, 0.76f)) {
                return Rgba(Colors::CoinRim);
            }
            if (InCircle(p, {-0.26f, 0.30f}, 0.16f)) {
                return glm::vec4(1.0f, 0.96f, 0.75f, 1.0f);
            }
            // An embossed ring inside the face.
            if (!InCircle(p, {0.0f, 0.0f}, 0.58f) && InCircle(p, {0.0f, 0.0f}, 0.64f)) {
                return Shade(Colors::CoinFace, 0.82f);
            }
            return Rgba(Colors::CoinFace);
        case Icon::Heart:
            if (!InHeart(p, 1.0f)) {
                return std::nullopt;
            }
            // What lies in the full heart but outside the one at 0.86 becomes a darker outline.
            if (!InHeart(p, 0.86f)) {
                return Shade(Colors::HeartFill, 0.6f);
            }
            if (InEllipse(p, {-0.38f, 0.32f}, {0.14f, 0.10f})) {
                return glm::vec4(1.0f, 0.78f, 0.80f, 1.0f);
            }
            return Rgba(Colors::HeartFill);
        case Icon::SoundOn:
            if (InSpeaker(p) || InWaves(p)) {
                return Rgba(Colors::Speaker);
            }
            return std::nullopt;
        case Icon::SoundOff:
            // The cross takes the place of the waves: its strokes start near x = 0.12, right of
            // the cone's end at 0.02.
            if (InCross(p, {0.46f, 0.0f}, 0.26f, 0.16f)) {
                return Rgba(Colors::Muted);
            }
            if (InSpeaker(p)) {
                return Rgba(Colors::Speaker);
            }
            return std::nullopt;
        case Icon::MusicOn:
            if (InNote(p)) {
                return Rgba(Colors::Speaker);
            }
            return std::nullopt;
        case Icon::MusicOff:
            // Tested before the note, so the stroke crosses over it.
            if (NearSegment(p, {-0.80f, -0.80f}, {0.80f, 0.80f}, 0.16f)) {
                return Rgba(Colors::Muted);
            }
            if (InNote(p)) {
                return Rgba(Colors::Speaker);
            }
            return std::nullopt;
        case Icon::Lock: {
            if (InBox(p, {-0.62f, -0.86f}, {0.62f, 0.06f})) {
                const bool keyhole = InCircle(p, {0.0f, -0.30f}, 0.13f) || InBox(p, {-0.05f, -0.62f}, {0.05f, -0.30f});
                return keyhole ? Shade(Colors::LockBody, 0.35f) : Rgba(Colors::LockBody);
            }
            // The shackle: a half ring over two legs.
            const float r = glm::length(p - vec2(0.0f, 0.24f));
            // The ring's radii equal the legs' limits on x, so arc and legs meet without a step at
            // y = 0.24. The legs reach down to 0, below the body's top at 0.06.
            const bool arc = p.y >= 0.24f && r >= 0.30f && r <= 0.46f;
            const bool legs = p.y >= 0.0f && p.y < 0.24f && std::fabs(p.x) >= 0.30f && std::fabs(p.x) <= 0.46f;
            if (arc || legs) {
                return Rgba(Colors::LockShackle);
            }
            return std::nullopt;
        }
        case Icon::Check:
            if (!InCircle(p, {0.0f, 0.0f}, 0.92f)) {
                return std::nullopt;
            }
            // Both strokes share the point (-0.12, -0.34), where their round ends close the
            // corner.
            if (NearSegment(p, {-0.46f, 0.02f}, {-0.12f, -0.34f}, 0.2f) ||
                NearSegment(p, {-0.12f, -0.34f}, {0.50f, 0.38f}, 0.2f)) {
                return Rgba(Colors::CheckMark);
            }
            return InCircle(p, {0.0f, 0.0f}, 0.80f) ? Rgba(Colors::CheckDisc) : Shade(Colors::CheckDisc, 0.7f);
        case Icon::Clock:
            return PaintClock(p);
        case Icon::ClearTray:
            return PaintClearTray(p);
    }
    return std::nullopt;
}

const char* NameOf(const Icon icon) {
    // Indexed by the enumerator's value, so the names must stay in the order of Icon.
    static constexpr std::array<const char*, IconCount> names = {"Coin",     "Heart",    "SoundOn", "SoundOff",
                                                                 "MusicOn",  "MusicOff", "Lock",    "Check",
                                                                 "Clock",    "ClearTray"};
    return names[static_cast<std::size_t>(icon)];
}

}  // namespace

Engine::Texture2DPtr Draw(const Icon icon, const int size) {
    if (size < 8 || size > 1024) {
        throw Runtime::ArgumentOutOfRangeException("Icon size must be between 8 and 1024 pixels.", "size");
    }
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    // 4 x 4 samples a pixel smooth the edges.
    constexpr int Samples = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec3 rgb(0.0f);
            float alpha = 0.0f;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    // Each sample sits in the middle of its sub-cell and is mapped to -1..1. At
                    // size 128 the first sample is 0.125 / 128 * 2 - 1, about -0.998. Since y
                    // points up in Paint, row 0 is the icon's bottom.
                    const vec2 p((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / Samples) / static_cast<float>(size) * 2.0f - 1.0f,
                                 (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / Samples) / static_cast<float>(size) * 2.0f - 1.0f);
                    if (const std::optional<glm::vec4> colour = Paint(icon, p)) {
                        // Colours are weighted by alpha and transparent samples add nothing, so
                        // edges do not darken towards black.
                        rgb += glm::vec3(*colour) * colour->a;
                        alpha += colour->a;
                    }
                }
            }
            const float coverage = alpha / static_cast<float>(Samples * Samples);
            // Dividing by the summed alpha restores the full colour, while coverage carries the
            // smoothing: 8 opaque samples of 16 give that colour at alpha 0.5. With no hits the
            // division is skipped, as it would be by zero.
            texture->SetPixel(x, y, alpha > 0.0f ? glm::vec4(rgb / alpha, coverage) : glm::vec4(0.0f));
        }
    }
    return texture;
}

std::vector<Engine::UI::SpriteAtlas::Picture> Pictures() {
    std::vector<Engine::UI::SpriteAtlas::Picture> pictures;
    for (int i = 0; i < IconCount; ++i) {
        const auto icon = static_cast<Icon>(i);
        // The icon is captured by value because the callback outlives the loop; nothing is painted
        // until it is called.
        pictures.push_back({std::string("Icon/") + NameOf(icon), SpriteSize, [icon] { return Draw(icon, SpriteSize); }});
    }
    return pictures;
}

std::shared_ptr<const Engine::UI::Sprite> SpriteOf(const Icon icon) {
    const std::shared_ptr<Engine::UI::SpriteAtlas>& atlas = PictureAtlas::Shared();
    const std::size_t index = PictureAtlas::IconIndex(icon);
    // Waits for this one picture, not for the whole atlas.
    atlas->Wait(index);
    return atlas->SpriteAt(index);
}

// Resets the whole shared atlas, which also supplies the goal and reward pictures, not just the
// icons.
void Reset() { PictureAtlas::Reset(); }

}  // namespace Pemble::Tiles::Icons
