#pragma once
// A Painter over an ImGui draw list that keeps the draw commands few.
//
// ImGui starts a new draw command whenever the texture or the clip rectangle changes, so a
// HUD that alternates text and pictures costs a command per switch. The painter sorts its
// primitives into layers (the draw list's channels), one per texture and clip, and puts
// each primitive into the first layer of its kind that comes after every layer it overlaps
// (by the boxes of its triangles and glyph quads, with anti-aliased fringes). Primitives that
// overlap keep their order, so the picture is the one painted in order; the layers are
// merged back into the draw list when the painter goes, adjacent equal ones into one
// command. Main thread only; a second painter alive at the same time paints in order.
#include <vector>

#include <imgui.h>

#include <Engine/UI/Painter.hpp>

namespace Engine {

class ImGuiPainter final : public UI::Painter {
public:
    // `displayHeight` flips the UI's y-up pixels to ImGui's y-down ones.
    ImGuiPainter(ImDrawList& drawList, float displayHeight);
    ~ImGuiPainter() override;
    ImGuiPainter(const ImGuiPainter&) = delete;
    ImGuiPainter& operator=(const ImGuiPainter&) = delete;

    void FillQuad(const UI::Quad& quad, const UI::Color& color) override;
    void FillPolygon(const std::vector<Vector2>& points, const UI::Color& color) override;
    void DrawTexturedPolygon(UI::TextureHandle texture, const std::vector<Vector2>& points,
                             const std::vector<Vector2>& uvs, const UI::Color& color) override;
    void DrawText(const Vector2& topLeft, float fontSize, const UI::Color& color, std::string_view text,
                  bool underline) override;
    void PushClipRect(const Rect& screenRect) override;
    void PopClipRect() override;

private:
    // ImGui's y-down box (x0, y0, x1, y1) of points in the UI's y-up pixels, grown by margin.
    ImVec4 BoxOf(const Vector2* points, std::size_t count, float margin) const;
    // Makes the layer for a primitive of this texture (0: the list's own) and box current.
    void EnterLayer(ImTextureID texture, const ImVec4& box);

    ImDrawList& drawList_;
    float displayHeight_;
    int pushedClips_ = 0;
    bool layered_ = false;  // this painter owns the shared splitter
};

}  // namespace Engine
