#pragma once
// Application state the engine loop reads and Reset clears.
#include <optional>
#include <string>

#include "Engine/Application.hpp"

namespace Engine {

struct AppState {
    static AppState& Get();

    std::optional<std::string> persistentDataOverride;
    std::optional<std::string> streamingAssetsOverride;
    std::string persistentDataPath;  // resolved on first use
    std::string streamingAssetsPath;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool playing = false;
    bool quitRequested = false;
    bool quitDone = false;
    bool focused = true;
    bool paused = false;
    int exitCode = 0;

    // Clears the run state; path overrides stay (tests set them in their fixtures).
    void ResetRun() {
        playing = false;
        quitRequested = false;
        quitDone = false;
        focused = true;
        paused = false;
        exitCode = 0;
        reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

}  // namespace Engine
