// The remote console server, headless, on 127.0.0.1.
//   console_server_demo [--port N] [--files DIR] [--frames N]
// Prints the page's address (with this start's token) and the WebSocket port, then runs
// frames at about 60 a second until interrupted, or for N frames. A few sample commands
// are registered: "Add 2 3" answers 5 in the page's log, "Status" shows the values of the
// widget panel's button, toggle, slider, dropdown and text input.
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vesk/StaticBehaviourUtil/StaticBehaviour.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"
#include "Vesk/VeskConsole/Console/CMDDefaultCommands.hpp"
#include "Vesk/VeskConsole/Server/HarnixConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/RemoteConsoleExtension.hpp"
#include "Vesk/VeskConsole/Server/Server.hpp"

namespace {

using namespace Vesk::VeskConsole;

volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

class DemoTools {
public:
    bool godMode = false;
    int presses = 0;
    float speed = 1.0f;
    std::string mode = "Easy";
    std::string playerName = "Ann";

    // A sum that does not fit an int is an error, not a wrapped number.
    int Add(int a, int b) {
        int sum = 0;
        if (__builtin_add_overflow(a, b, &sum))
            throw Runtime::OverflowException(fmt::format("Add: {} + {} does not fit a 32-bit integer", a, b));
        return sum;
    }
    void Press() { ++presses; }
    std::vector<std::string> Modes() { return {"Easy", "Normal", "Hard"}; }
    // Every widget's value as the server holds it.
    std::string Status() {
        return fmt::format("status presses={} godMode={} speed={} mode={} name={}", presses, godMode, speed, mode,
                           playerName);
    }

    static void DescribeConsole(TypeBuilder<DemoTools>& type) {
        type.Method("Add", &DemoTools::Add).Parameters({"a", "b"}).Default(1, 1).With(CMDCommand("Adds two numbers"));
        type.Method("Press", &DemoTools::Press).With(CMDCommand("Counts a press")).With(CMDButton("Press me", 0));
        type.Method("Status", &DemoTools::Status).With(CMDCommand("Shows every widget's value"));
        type.Method("Modes", &DemoTools::Modes);
        type.Field("godMode", &DemoTools::godMode).With(CMDToggle("God mode", 1));
        type.Field("speed", &DemoTools::speed).With(CMDSlider(0.0f, 4.0f, "Speed", 2));
        type.Field("mode", &DemoTools::mode).With(CMDDropdown("Mode", std::string("Modes"), 3));
        type.Field("playerName", &DemoTools::playerName).With(CMDInputField("Name", 4));
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t port = 55055;
    long frames = -1;
    ServerOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0) port = static_cast<std::uint32_t>(std::stoul(argv[i + 1]));
        else if (std::strcmp(argv[i], "--files") == 0) options.fileRoot = argv[i + 1];
        else if (std::strcmp(argv[i], "--frames") == 0) frames = std::stol(argv[i + 1]);
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    CMD::SetCommandLineEnabled(true);
    // The page shows the widget panel of the demo's tools.
    CMDWidget::SetViewsEnabled(true);
    DemoTools tools;
    CMD& cmd = CMD::Instance();
    cmd.AddStaticCommands<CMDDefaultCommands>();
    cmd.AddCommandsFromObject(&tools);

    const auto hub = Vesk::StaticBehaviourUtil::StaticBehaviour::GetInstance();
    // The socket port is the next one; with port 0 both are chosen by the system.
    Server server(port, port == 0 ? 0 : port + 1, hub, true, options);
    RemoteConsoleExtension extension(server, hub);
    HarnixConsoleExtension deviceQueries(server, hub);
    if (!server.StartServer()) {
        std::fprintf(stderr, "The console server did not start (see the log above).\n");
        return 1;
    }
    std::printf("Console page: %s\nWebSocket port: %u\n", server.PageAddress().c_str(), server.WebSocketPort());
    std::fflush(stdout);

    for (long frame = 0; !stopRequested && (frames < 0 || frame < frames); ++frame) {
        Engine::StepFrames(1, 1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    server.StopServer();
    return 0;
}
