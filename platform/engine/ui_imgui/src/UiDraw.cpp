/*
 * Connects the UI's text measuring and painting to ImGui. In a frame, DrawAll installs the
 * measurer, paints the canvases and then draws the tool panels. Drawing needs a current ImGui
 * context with a frame begun, as Window::PresentFrame arranges.
 */
#include "Engine/UiDraw.hpp"

#include <imgui.h>

#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/Painter.hpp>
#include <Engine/UI/UiPaint.hpp>

#include "Engine/ToolPanel.hpp"
#include "Engine/UiFonts.hpp"
#include "ImGuiPainter.hpp"

namespace Engine {

namespace {

// Measures with the ImGui font the painter will draw with, once the atlas is built;
// before that (or without a context) the UI's estimate stands in.
class ImGuiTextMeasurer final : public UI::TextMeasurer {
public:
    Vector2 Measure(const std::string_view text, const float fontSize) const override {
        ImFont* const font = ImGui::GetCurrentContext() != nullptr ? UiFonts::FontFor(fontSize) : nullptr;
        if (font == nullptr || !font->IsLoaded() || !ImGui::GetIO().Fonts->IsBuilt()) {
            return UI::TextMeasurer::Estimate().Measure(text, fontSize);
        }
        // The huge width limit and zero wrap width keep long text on its line. The end pointer is
        // needed because a string_view may lack a terminating null.
        const ImVec2 size = font->CalcTextSizeA(fontSize, 1e9f, 0.0f, text.data(), text.data() + text.size());
        // The height is the requested font size, so line breaks in the text do not add to it.
        return Vector2(size.x, fontSize);
    }
};

const ImGuiTextMeasurer& Measurer() {
    static const ImGuiTextMeasurer measurer;
    return measurer;
}

}  // namespace

void UiDraw::InstallTextMeasurer() { UI::TextMeasurer::Install(&Measurer()); }

void UiDraw::UninstallTextMeasurer() {
    // A measurer installed by someone else stays in place.
    if (&UI::TextMeasurer::Current() == &Measurer()) {
        UI::TextMeasurer::Install(nullptr);
    }
}

void UiDraw::DrawCanvas(UI::Canvas& canvas, ImDrawList& drawList) {
    ImGuiPainter painter(drawList, ImGui::GetIO().DisplaySize.y);
    UI::UiPaint::PaintCanvas(canvas, painter);
}

void UiDraw::DrawCanvases(ImDrawList* drawList) {
    // Null selects ImGui's background list, which is drawn behind all ImGui windows.
    ImDrawList& target = drawList != nullptr ? *drawList : *ImGui::GetBackgroundDrawList();
    ImGuiPainter painter(target, ImGui::GetIO().DisplaySize.y);
    UI::UiPaint::PaintAll(painter);
}

void UiDraw::DrawAll() {
    InstallTextMeasurer();
    DrawCanvases(nullptr);
    ToolPanels::DrawAll();
}

}  // namespace Engine
