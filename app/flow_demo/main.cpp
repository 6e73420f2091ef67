// Headless demo of the flow state machine: the sample flow of assets/flows (menu -> level
// -> result -> menu -> quit) started by a loader component with logging on, driven frame
// by frame until it finishes; the recorded session is then written as a compressed file
// under the persistent-data folder and read back: the newest session that reads, a damaged
// one being reported and skipped.
//
//   flow_demo [--text]      (--text: the session as JSON text instead)
#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Vesk/Stageflow/Core/StateMachineLoader.hpp>
#include <Vesk/Stageflow/Data/StateDescriptionLibrary.hpp>
#include <Vesk/Stageflow/Debugger/DebuggerController.hpp>
#include <Vesk/Stageflow/Sample/SampleLogic.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Vesk::Stageflow;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 600;

// The session files of the folder, newest first.
std::vector<fs::path> SessionsNewestFirst(const fs::path& folder) {
    std::vector<std::pair<fs::file_time_type, fs::path>> found;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".stageflow" || extension == ".stageflowbin") {
            found.emplace_back(entry.last_write_time(error), entry.path());
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<fs::path> sessions;
    for (auto& [time, path] : found) {
        sessions.push_back(std::move(path));
    }
    return sessions;
}

// The newest session that reads back; a damaged one is reported and the next one tried.
fs::path ReadNewestSession(const fs::path& folder, OptionalTree& tree, OptionalLog& log) {
    for (const fs::path& session : SessionsNewestFirst(folder)) {
        try {
            if (DebuggerController::LoadLog(session.string(), tree, log) && tree && log) {
                return session;
            }
        } catch (const std::exception& error) {
            Engine::Debug::LogError(fmt::format("flow_demo: skipped a damaged session: {}", error.what()));
        }
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    const bool asText = argc > 1 && std::string(argv[1]) == "--text";
    Sample::RegisterSampleTypes();

    const StateDescriptionLibrary library =
        StateDescriptionLibrary::LoadFolder(fs::path(Engine::Application::streamingAssetsPath()) / "flows");
    for (const std::string& error : library.Errors()) {
        Engine::Debug::LogError(error);
    }
    const std::shared_ptr<StateDescription> game = library.Find("Game");
    if (!game) {
        Engine::Debug::LogError("flow_demo: the sample flow \"Game\" is missing from assets/flows.");
        return 1;
    }

    auto settings = std::make_shared<StageflowSettings>();
    settings->SetEnableLogging(true);
    settings->SetOutputLogs(true);
    settings->SetSimplifyLog(true);
    settings->SetSaveLogDataAsText(asText);
    settings->SetLogsPath("Logs");
    settings->SetMaxNumDebugLogs(5);

    Engine::GameObject& flow = Engine::GameObject::Create("Flow");
    StateMachineLoader& loader = flow.AddComponent<StateMachineLoader>();
    loader.SetSettings(settings);
    loader.SetRootStateReference(StateDescriptionReference(game));

    int frames = 0;
    do {
        Engine::StepFrames(1, kFrame);
        ++frames;
    } while ((loader.RootState() == nullptr || !loader.HasFinished()) && frames < kMaxFrames);
    const bool finished = loader.HasFinished();
    Engine::Debug::Log(
        fmt::format("flow_demo: the flow {} after {} frames", finished ? "finished" : "did not finish", frames));

    // Destroying the loader ends the flow and saves the session.
    Engine::Object::DestroyImmediate(&flow);

    const fs::path logs = fs::path(Engine::Application::persistentDataPath()) / "Logs";
    OptionalTree tree;
    OptionalLog log;
    const fs::path session = ReadNewestSession(logs, tree, log);
    if (session.empty()) {
        Engine::Debug::LogError("flow_demo: no recorded session could be read back from " + logs.string());
        return 1;
    }
    Engine::Debug::Log(fmt::format("flow_demo: read back {} ({} bytes): {} states, {} directives, {} transitions",
                                   session.filename().string(), fs::file_size(session), tree->size(),
                                   log->GetDirectives().size(), log->GetTransitionsCount()));
    for (const HierarchyElement& element : *tree) {
        Engine::Debug::Log(fmt::format("  {} {}", element.name, element.parent ? "" : "(root)"));
    }
    Engine::Application::Quit();
    Engine::StepFrames(1, kFrame);
    return finished ? 0 : 1;
}
