#pragma once
// Drawing the retained UI through Dear ImGui.
//
// The window room calls UiDraw::DrawAll() once a frame between ImGui::NewFrame() and
// ImGui::Render(): every root canvas is painted, in sorting order, into ImGui's
// background draw list (so ImGui windows such as the tool panels stay on top), and
// then the tool panels are drawn as ImGui windows. Widgets do not use ImGui's window
// logic; the event system routes their input.
//
// Screen pixels of the UI (origin bottom-left) map to ImGui's display (origin
// top-left) by y' = DisplaySize.y - y.
struct ImDrawList;

namespace Engine::UI {
class Canvas;
}

namespace Engine {

class UiDraw {
public:
    // Canvases, then tool panels.
    static void DrawAll();
    // Every root canvas into `drawList` (the background list when null).
    static void DrawCanvases(ImDrawList* drawList = nullptr);
    // One canvas into `drawList`.
    static void DrawCanvas(UI::Canvas& canvas, ImDrawList& drawList);

    // Makes the UI's text layout measure with the ImGui fonts (installed by DrawAll
    // too; call it earlier when layout runs before the first frame).
    static void InstallTextMeasurer();
    static void UninstallTextMeasurer();
};

}  // namespace Engine
