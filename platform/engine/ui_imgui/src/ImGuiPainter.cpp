#include "ImGuiPainter.hpp"

#include <algorithm>
#include <array>

#include <imgui_internal.h>

#include "Engine/UiFonts.hpp"

namespace Engine {

namespace {

// Texture coordinates pass through unchanged: the UI's v grows upwards and textures
// are uploaded bottom row first (Texture2D's order), so v = 0 is the bottom row in GL too.
ImVec2 ToImGuiUv(const Vector2& uv) { return ImVec2(uv.x, uv.y); }

// Anti-aliased fills and lines reach past their shape by a fringe of a pixel; textured
// triangles and glyph quads cover their shape alone.
constexpr float FringeMargin = 1.0f;

constexpr int MaxLayers = 16;

struct Layer {
    ImTextureID texture = nullptr;  // null: the draw list's own (the font atlas)
    ImVec4 clip;
    ImVec4 box;     // everything painted into the layer so far
    bool mixed = false;  // the last layer, once it had to take primitives of every kind
};

// The layers of the painter that owns them. Kept between frames, so their buffers are.
struct Layers {
    ImDrawListSplitter splitter;
    std::array<Layer, MaxLayers> layers;
    int count = 0;
    bool inUse = false;
};

Layers& SharedLayers() {
    static Layers layers;
    return layers;
}

bool Overlaps(const ImVec4& a, const ImVec4& b) { return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w; }

bool SameClip(const ImVec4& a, const ImVec4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

ImVec4 Union(const ImVec4& a, const ImVec4& b) {
    return ImVec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w));
}

// The box of the glyph quads ImGui writes for one line of text (as ImFont::RenderText
// places them: from the floored position, glyph by glyph).
ImVec4 TextBox(const ImFont& font, const float size, const ImVec2& position, const std::string_view text) {
    const float scale = size / font.FontSize;
    float x = static_cast<float>(static_cast<int>(position.x));
    const float y = static_cast<float>(static_cast<int>(position.y));
    ImVec4 box(x, y, x, y + size);
    const char* s = text.data();
    const char* const end = text.data() + text.size();
    while (s < end) {
        unsigned int c = static_cast<unsigned char>(*s);
        s += c < 0x80 ? 1 : ImTextCharFromUtf8(&c, s, end);
        if (c == 0) {
            break;
        }
        if (const ImFontGlyph* const glyph = font.FindGlyph(static_cast<ImWchar>(c))) {
            box = Union(box, ImVec4(x + glyph->X0 * scale, y + glyph->Y0 * scale, x + glyph->X1 * scale,
                                    y + glyph->Y1 * scale));
            x += glyph->AdvanceX * scale;
        }
    }
    // The underline, when there is one, runs to the advance, a fringe around it.
    return ImVec4(box.x - FringeMargin, box.y, std::max(box.z, x) + FringeMargin, box.w + FringeMargin);
}

}  // namespace

ImGuiPainter::ImGuiPainter(ImDrawList& drawList, const float displayHeight)
    : drawList_(drawList), displayHeight_(displayHeight) {
    Layers& shared = SharedLayers();
    if (!shared.inUse) {
        shared.inUse = true;
        shared.count = 1;
        shared.layers[0] = Layer{nullptr, drawList_._CmdHeader.ClipRect, ImVec4(0, 0, 0, 0), false};
        shared.splitter.Split(&drawList_, MaxLayers);
        layered_ = true;
    }
}

ImGuiPainter::~ImGuiPainter() {
    while (pushedClips_ > 0) {
        PopClipRect();
    }
    if (layered_) {
        Layers& shared = SharedLayers();
        shared.splitter.Merge(&drawList_);
        shared.inUse = false;
    }
}

ImVec4 ImGuiPainter::BoxOf(const Vector2* points, const std::size_t count, const float margin) const {
    ImVec4 box(points[0].x, displayHeight_ - points[0].y, points[0].x, displayHeight_ - points[0].y);
    for (std::size_t i = 1; i < count; ++i) {
        const float y = displayHeight_ - points[i].y;
        box = Union(box, ImVec4(points[i].x, y, points[i].x, y));
    }
    return ImVec4(box.x - margin, box.y - margin, box.z + margin, box.w + margin);
}

void ImGuiPainter::EnterLayer(const ImTextureID texture, const ImVec4& box) {
    if (!layered_) {
        return;
    }
    Layers& shared = SharedLayers();
    const ImVec4& clip = drawList_._CmdHeader.ClipRect;
    // After the last layer the primitive overlaps, the first one of its kind.
    int first = 0;
    for (int i = shared.count - 1; i >= 0; --i) {
        if (Overlaps(shared.layers[i].box, box)) {
            first = i;
            break;
        }
    }
    int target = -1;
    for (int i = first; i < shared.count; ++i) {
        const Layer& layer = shared.layers[i];
        if (!layer.mixed && layer.texture == texture && SameClip(layer.clip, clip)) {
            target = i;
            break;
        }
    }
    if (target < 0) {
        if (shared.count < MaxLayers) {
            target = shared.count++;
            shared.layers[target] = Layer{texture, clip, box, false};
        } else {
            // Out of layers: the last one takes the rest in painting order.
            target = MaxLayers - 1;
            shared.layers[target].mixed = true;
        }
    }
    Layer& layer = shared.layers[target];
    layer.box = Union(layer.box, box);
    shared.splitter.SetCurrentChannel(&drawList_, target);
}

void ImGuiPainter::FillQuad(const UI::Quad& quad, const UI::Color& color) {
    EnterLayer(nullptr, BoxOf(quad.corners, 4, FringeMargin));
    ImVec2 points[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = ImVec2(quad.corners[i].x, displayHeight_ - quad.corners[i].y);
    }
    drawList_.AddQuadFilled(points[0], points[1], points[2], points[3], color.ToPackedABGR());
}

void ImGuiPainter::FillPolygon(const std::vector<Vector2>& points, const UI::Color& color) {
    if (points.size() < 3) {
        return;
    }
    EnterLayer(nullptr, BoxOf(points.data(), points.size(), FringeMargin));
    const ImU32 packed = color.ToPackedABGR();
    const ImVec2 center(points[0].x, displayHeight_ - points[0].y);
    // Triangle fan: correct for any polygon visible from its first point.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        drawList_.AddTriangleFilled(center, ImVec2(points[i].x, displayHeight_ - points[i].y),
                                    ImVec2(points[i + 1].x, displayHeight_ - points[i + 1].y), packed);
    }
}

void ImGuiPainter::DrawTexturedPolygon(const UI::TextureHandle texture, const std::vector<Vector2>& points,
                                       const std::vector<Vector2>& uvs, const UI::Color& color) {
    if (points.size() < 3 || uvs.size() != points.size()) {
        return;
    }
    const ImU32 packed = color.ToPackedABGR();
    const auto textureId = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
    EnterLayer(textureId, BoxOf(points.data(), points.size(), 0.0f));
    drawList_.PushTextureID(textureId);
    const int triangles = static_cast<int>(points.size()) - 2;
    drawList_.PrimReserve(triangles * 3, triangles * 3);
    auto vertex = [&](const std::size_t i) {
        drawList_.PrimWriteVtx(ImVec2(points[i].x, displayHeight_ - points[i].y), ToImGuiUv(uvs[i]), packed);
        drawList_.PrimWriteIdx(static_cast<ImDrawIdx>(drawList_._VtxCurrentIdx - 1));
    };
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        vertex(0);
        vertex(i);
        vertex(i + 1);
    }
    drawList_.PopTextureID();
}

void ImGuiPainter::DrawText(const Vector2& topLeft, const float fontSize, const UI::Color& color,
                            const std::string_view text, const bool underline) {
    ImFont* const font = UiFonts::FontFor(fontSize);
    if (font == nullptr || text.empty()) {
        return;
    }
    const ImVec2 position(topLeft.x, displayHeight_ - topLeft.y);
    const ImVec2 size = font->CalcTextSizeA(fontSize, 1e9f, 0.0f, text.data(), text.data() + text.size());
    // The underline lies within the box: below the glyphs' tops, up to the line's width.
    EnterLayer(nullptr, TextBox(*font, fontSize, position, text));
    const ImU32 packed = color.ToPackedABGR();
    drawList_.AddText(font, fontSize, position, packed, text.data(), text.data() + text.size());
    if (underline) {
        const float y = position.y + fontSize * 0.95f;
        drawList_.AddLine(ImVec2(position.x, y), ImVec2(position.x + size.x, y), packed,
                          fontSize > 30.0f ? 2.0f : 1.0f);
    }
}

void ImGuiPainter::PushClipRect(const Rect& screenRect) {
    drawList_.PushClipRect(ImVec2(screenRect.xMin(), displayHeight_ - screenRect.yMax()),
                           ImVec2(screenRect.xMax(), displayHeight_ - screenRect.yMin()), true);
    ++pushedClips_;
}

void ImGuiPainter::PopClipRect() {
    if (pushedClips_ > 0) {
        drawList_.PopClipRect();
        --pushedClips_;
    }
}

}  // namespace Engine
