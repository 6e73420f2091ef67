#pragma once
// A Painter over an ImGui draw list.
#include <vector>

#include <Engine/UI/Painter.hpp>

struct ImDrawList;

namespace Engine {

class ImGuiPainter final : public UI::Painter {
public:
    // `displayHeight` flips the UI's y-up pixels to ImGui's y-down ones.
    ImGuiPainter(ImDrawList& drawList, float displayHeight);
    ~ImGuiPainter() override;

    void FillQuad(const UI::Quad& quad, const UI::Color& color) override;
    void FillPolygon(const std::vector<Vector2>& points, const UI::Color& color) override;
    void DrawTexturedPolygon(UI::TextureHandle texture, const std::vector<Vector2>& points,
                             const std::vector<Vector2>& uvs, const UI::Color& color) override;
    void DrawText(const Vector2& topLeft, float fontSize, const UI::Color& color, std::string_view text,
                  bool underline) override;
    void PushClipRect(const Rect& screenRect) override;
    void PopClipRect() override;

private:
    ImDrawList& drawList_;
    float displayHeight_;
    int pushedClips_ = 0;
};

}  // namespace Engine
