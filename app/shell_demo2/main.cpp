// shell_demo2: the application's first scene run headless, frame by frame. The log shows
// the start-up steps, the states Init -> Splash -> Meta, the login and the device tracking
// events. Exits 0 when the run reached the meta state with start-up done.
//
//   shell_demo2 [--frames N]
#include <cstdlib>
#include <iostream>
#include <string_view>

#include <Engine/EngineLoop.hpp>
#include <Engine/Find.hpp>
#include <Engine/SceneManager.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>

#include "Pemble/App/FirstScene.hpp"
#include "Pemble/Shared/Root/Root.hpp"

int main(int argc, char** argv) {
    int frames = 300;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: shell_demo2 [--frames N]\n";
            return 2;
        }
    }
    if (frames < 1) {
        std::cerr << "shell_demo2: --frames needs a whole number of at least 1\n";
        return 2;
    }

    Pemble::App::RegisterFirstScene();
    Engine::SceneManager::LoadScene(Pemble::App::FirstSceneName);
    Engine::StepFrames(frames, 1.0f / 60.0f);

    const auto root = Engine::FindObjectOfType<Pemble::Shared::Root>();
    const bool started = Vesk::Bootstrapping::Bootstrapper::IsInitialized();
    const bool inMeta = root != nullptr && root->StateMachine() != nullptr &&
                        root->StateMachine()->GetCurrentState() == Pemble::Shared::AppStates::Meta;
    std::cout << "[shell_demo2] " << frames << " frames; start-up done: " << (started ? "yes" : "no")
              << "; state: " << (root != nullptr ? Runtime::EnumName(root->StateMachine()->GetCurrentState()) : "-")
              << '\n';
    return started && inMeta ? 0 : 1;
}
