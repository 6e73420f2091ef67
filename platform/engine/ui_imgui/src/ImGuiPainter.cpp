#include "ImGuiPainter.hpp"

#include <imgui.h>

#include "Engine/UiFonts.hpp"

namespace Engine {

namespace {
// Texture coordinates pass through unchanged: the UI's v grows upwards and textures
// are uploaded bottom row first (Texture2D's order), so v = 0 is the bottom row in GL too.
ImVec2 ToImGuiUv(const Vector2& uv) { return ImVec2(uv.x, uv.y); }
}  // namespace

ImGuiPainter::ImGuiPainter(ImDrawList& drawList, const float displayHeight)
    : drawList_(drawList), displayHeight_(displayHeight) {}

ImGuiPainter::~ImGuiPainter() {
    while (pushedClips_ > 0) {
        PopClipRect();
    }
}

void ImGuiPainter::FillQuad(const UI::Quad& quad, const UI::Color& color) {
    ImVec2 points[4];
    for (int i = 0; i < 4; ++i) {
        points[i] = ImVec2(quad.corners[i].x, displayHeight_ - quad.corners[i].y);
    }
    drawList_.AddQuadFilled(points[0], points[1], points[2], points[3], color.ToPackedABGR());
}

void ImGuiPainter::FillPolygon(const std::vector<Vector2>& points, const UI::Color& color) {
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
    const ImU32 packed = color.ToPackedABGR();
    drawList_.AddText(font, fontSize, position, packed, text.data(), text.data() + text.size());
    if (underline) {
        const ImVec2 size = font->CalcTextSizeA(fontSize, 1e9f, 0.0f, text.data(), text.data() + text.size());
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
