// Headless demo of the retained UI: builds the test screen, plays a few scripted
// pointer and key events through the event system, draws a frame into a headless
// ImGui context and prints what happened.
// ui_demo --tool-panel-screenshot PATH: the kit's tool-panel list view in an offscreen
// window, written as a PNG.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "ToolPanelDemo.hpp"

#include <Engine/EngineLoop.hpp>
#include <Engine/Screen.hpp>
#include <Engine/UI/Button.hpp>
#include <Engine/UI/EventSystem.hpp>
#include <Engine/UI/InputField.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Text.hpp>
#include <Engine/UI/UiObjects.hpp>
#include <Engine/UI/UiSystem.hpp>
#include <Engine/UI/UiTestScreen.hpp>
#include <Engine/UiDraw.hpp>
#include <Engine/UiFonts.hpp>

namespace {

using namespace Engine;
using namespace Engine::UI;

// Runs the retained UI with no window: scripted events go in at the centres of the laid-out
// widgets, and the result is read back from the widgets and from the vertices drawn. The screen
// size, the UI system, the ImGui context and the text measurer have to be ready before the screen
// is built. One frame must then pass before a widget's rectangle is used. The exit code rests on
// the click count, the slider value and something having been drawn.
Vector2 CenterOf(const Component& widget) {
    return RectTransformUtility::ScreenRect(*GetRectTransform(widget)).center();
}

// Adds up the vertices of all draw lists; 0 means that the frame drew nothing.
int CountVertices(const ImDrawData& data) {
    int count = 0;
    for (int i = 0; i < data.CmdListsCount; ++i) {
        count += data.CmdLists[i]->VtxBuffer.Size;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--tool-panel-screenshot") == 0) {
        return RunToolPanelScreenshot(argv[2]);
    }
    Screen::SetResolution(1280, 720);
    UiSystem::Install();

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Has to equal the resolution set above, so that drawing and hit testing use the same
    // coordinates.
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    // No settings file: runs must leave nothing behind.
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60.0f;
    const bool trueType = UiFonts::Load();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // Asking for the pixels makes ImGui build its font atlas, which it needs before a frame when
    // no renderer does it. The pixels themselves aren't used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    UiDraw::InstallTextMeasurer();

    UiTestScreen::Widgets& screen = UiTestScreen::Build();
    // Lays the widgets out, so that the centres taken below are real positions.
    StepFrames(1, 1.0f / 60.0f);

    EventSystem& events = EventSystem::current();
    events.Click(CenterOf(*screen.button), 0);
    // Puts 0.2 s between the two clicks on the event system's own clock; no frame runs between
    // them.
    events.SetTime(events.time() + 0.2);
    events.Click(CenterOf(*screen.button), 1);
    const Rect slider = RectTransformUtility::ScreenRect(*GetRectTransform(*screen.slider));
    // Presses one unit inside the left edge and drags to 0.5 + 0.2 = 0.7 of the width. The check
    // at the end expects exactly 7 from this.
    events.PointerDown(0, Vector2(slider.xMin() + 1.0f, slider.center().y));
    events.PointerMove(0, Vector2(slider.center().x + slider.width * 0.2f, slider.center().y));
    events.PointerUp(0, Vector2(slider.center().x + slider.width * 0.2f, slider.center().y));
    std::printf("button clicks: %d (%s)\n", screen.clicks, screen.status->text().c_str());
    std::printf("slider value: %g\n", static_cast<double>(screen.slider->value()));

    // The click gives the field the focus, without which the text and the Return key would have
    // nowhere to go.
    events.Click(CenterOf(*screen.inputField), 0);
    events.SubmitText("hello, UI");
    events.SubmitKey(KeyCode::Return);
    std::printf("status: %s\n", screen.status->text().c_str());
    StepFrames(1, 1.0f / 60.0f);

    ImGui::NewFrame();
    UiDraw::DrawAll();
    ImGui::Render();
    const int vertices = CountVertices(*ImGui::GetDrawData());
    std::printf("font: %s; draw lists: %d, vertices: %d\n", trueType ? "DejaVu Sans" : "built-in",
                ImGui::GetDrawData()->CmdListsCount, vertices);

    const bool ok = screen.clicks == 2 && screen.slider->value() == 7.0f && vertices > 0;
    // Goes before the context is destroyed, because measuring text needs ImGui's fonts.
    UiDraw::UninstallTextMeasurer();
    ImGui::DestroyContext();
    UiSystem::Uninstall();
    Engine::Reset();
    return ok ? 0 : 1;
}
