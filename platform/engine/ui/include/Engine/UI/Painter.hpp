#pragma once
// What the widgets draw with. The UI emits primitives in screen pixels (origin
// bottom-left, y up) through this interface; a backend (the ImGui one, or a test's
// recorder) turns them into draw commands. Keeps the widgets free of any renderer.
#include <cstdint>
#include <string_view>
#include <vector>

#include <Engine/Math.hpp>

#include "Engine/UI/Color.hpp"
#include <Engine/Rect.hpp>

namespace Engine::UI {

// An opaque texture handle (a GL texture name, or whatever the backend understands).
using TextureHandle = std::uint64_t;

// A quad's corners in the order bottom-left, top-left, top-right, bottom-right.
struct Quad {
    Vector2 corners[4];
};

class Painter {
public:
    virtual ~Painter() = default;

    virtual void FillQuad(const Quad& quad, const Color& color) = 0;
    // A polygon that every point of which can be seen from points[0] (the visible part
    // of a radial fill); drawn as a triangle fan around points[0].
    virtual void FillPolygon(const std::vector<Vector2>& points, const Color& color) = 0;
    // A polygon as for FillPolygon, textured; uvs[i] belongs to points[i].
    virtual void DrawTexturedPolygon(TextureHandle texture, const std::vector<Vector2>& points,
                                     const std::vector<Vector2>& uvs, const Color& color) = 0;
    // One run of text; `topLeft` is the run's top-left corner on screen.
    virtual void DrawText(const Vector2& topLeft, float fontSize, const Color& color, std::string_view text,
                          bool underline) = 0;
    // Scissoring for masks; rectangles intersect with the current one.
    virtual void PushClipRect(const Rect& screenRect) = 0;
    virtual void PopClipRect() = 0;
};

// Measures text for layout. The drawing backend installs one that matches its font;
// the default estimates from the font size so headless layout is still sensible.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height of one line of plain text at this size.
    virtual Vector2 Measure(std::string_view text, float fontSize) const = 0;

    // The measurer in use (never null), and installing one (nullptr: the default).
    static const TextMeasurer& Current();
    static void Install(const TextMeasurer* measurer);
    // The built-in estimate (half an em per code point), in use while none is installed.
    static const TextMeasurer& Estimate();
};

}  // namespace Engine::UI
