// The device console in a window.
//   console_demo                     a window; F1 shows and hides the panel; type commands
//   console_demo --screenshot PATH   offscreen: types "HealthCheck" and "Add 2 3", checks
//                                    their answers in the panel's log, writes the frame
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/UI/EventSystem.hpp"
#include "Engine/UI/InputField.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Engine/Window.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"
#include "Vesk/VeskConsole/View/Scripts/DeviceConsoleUI.hpp"

namespace {

using namespace Vesk::VeskConsole;

// Sample declarations: a command with arguments, a toggle, a slider and a label.
class DemoTools {
public:
    bool godMode = false;
    float gameSpeed = 1.0f;
    int presses = 0;
    int Add(int a, int b) { return a + b; }
    void Press() { ++presses; }

    // Pairs member pointers with the attributes that expose them. One member can carry several:
    // Press is both a typed command and a button. The widgets work on the fields of the registered
    // object, so a slider move changes gameSpeed in that instance.
    static void DescribeConsole(TypeBuilder<DemoTools>& type) {
        type.Method("Add", &DemoTools::Add).Parameters({"a", "b"}).Default(1, 1).With(CMDCommand("Adds two numbers"));
        type.Method("Press", &DemoTools::Press).With(CMDCommand("Counts a press")).With(CMDButton("Press me", 0));
        type.Field("godMode", &DemoTools::godMode).With(CMDToggle("God mode", 1));
        type.Field("gameSpeed", &DemoTools::gameSpeed).With(CMDSlider(0.0f, 4.0f, "Game speed", 2));
        type.Field("presses", &DemoTools::presses).With(CMDLabel("Presses", 3));
    }
};

// Enters a line the way a user would, through the event system and not by calling CMD directly.
// The click at the centre of the input field has to come first so that the text and the Return key
// reach it, and the closing frame lets the panel handle the line before the next one is typed.
void Type(DeviceConsoleUI& console, const std::string& line) {
    Engine::UI::EventSystem& events = Engine::UI::EventSystem::current();
    const Engine::Rect field = Engine::UI::RectTransformUtility::ScreenRect(*Engine::UI::GetRectTransform(*console.CommandInput()));
    events.Click(field.center(), 0);
    events.SubmitText(line);
    events.SubmitKey(Engine::KeyCode::Return);
    Engine::StepFrames(1, 1.0f / 60.0f);
}

}  // namespace

int main(int argc, char** argv) {
    // Only the exact form with a path selects the offscreen run; any other arguments open the
    // window.
    const bool screenshot = argc == 3 && std::strcmp(argv[1], "--screenshot") == 0;
    Engine::Debug::SetConsoleOutput(!screenshot);

    Engine::WindowOptions options;
    options.offscreen = screenshot;
    options.width = 1280;
    options.height = 720;
    options.vsync = !screenshot;
    Engine::Window window(options);
    window.Install();
    Engine::UI::UiSystem::Install();

    // The development settings that wake the console.
    CMD::SetCommandLineEnabled(true);
    DeviceConsoleUI::SetKeptForDevelopment(true);
    DemoTools tools;
    CMD& cmd = CMD::Instance();
    cmd.AddStaticCommands<CMDDefaultCommands>();
    // The console is given the object's address, so `tools` has to stay alive while commands can
    // run. As a local of main it outlasts the frame loop.
    cmd.AddCommandsFromObject(&tools);

    Engine::GameObject& object = Engine::UI::CreateUiObject("Device Console");
    DeviceConsoleUI& console = object.AddComponent<DeviceConsoleUI>();
    console.ShowCmdPanelByDefault = true;
    console.Show();
    // The panel gets two frames before Type asks for the rectangle of its input field.
    Engine::StepFrames(2, 1.0f / 60.0f);

    int exitCode = 0;
    if (screenshot) {
        Type(console, "HealthCheck");
        Type(console, "Add 2 3");
        Engine::StepFrames(2, 1.0f / 60.0f);
        const std::string log = console.LogText();
        // The answers are matched with the > and < of the surrounding markup, so ">5<" accepts a
        // value of exactly 5 and not a 5 inside a longer number such as 15.
        const bool answered = log.find("HealthCheck") != std::string::npos && log.find(">True<") != std::string::npos &&
                              log.find(">5<") != std::string::npos;
        // The request is made first and the frame after it does the drawing, so the result is read
        // only once that frame has run. A result that is still empty counts as not written.
        window.RequestScreenshot(argv[2]);
        Engine::StepFrames(1, 1.0f / 60.0f);
        const bool written = window.lastScreenshotResult().value_or(false);
        std::printf("console log:\n%s\nanswers %s; screenshot %s: %s\n", log.c_str(), answered ? "shown" : "missing",
                    argv[2], written ? "written" : window.renderer().lastError().c_str());
        // Both the answers and the image are needed for exit code 0, so a script can use this run
        // as a check.
        exitCode = answered && written ? 0 : 1;
    } else {
        exitCode = Engine::Run();
    }
    // Teardown mirrors the setup: the UI was installed after the window, so it is removed before
    // it.
    Engine::UI::UiSystem::Uninstall();
    window.Uninstall();
    Engine::Reset();
    return exitCode;
}
