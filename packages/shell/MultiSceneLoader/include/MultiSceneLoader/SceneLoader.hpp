#pragma once
// Scenes that belong together, loaded additively.
//
// SceneLoader::LoadSceneComposition unloads every loaded scene that is neither the
// loader's own nor in the composition (one a frame, not waiting for the unloads), then
// loads the composition's missing scenes in order, each to its end, makes the first
// scene it actually loaded the active one, and raises OnSceneCompositionLoaded, then
// OnInit. A composition whose scenes are all loaded already loads nothing, leaves the
// active scene alone and still raises both events. An invalid composition is refused
// with the error line "SceneLoader - Invalid scene composition" and changes nothing.
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Engine/Routine.hpp>
#include <Runtime/Event.hpp>

#include <memory>
#include <string>
#include <vector>

namespace MultiSceneLoader {

// Scene paths as the engine names them ("Scenes/<name>").
class SceneComposition {
public:
    std::string name;
    std::vector<std::string> ScenePaths;

    // Some paths, the first of them not empty.
    bool IsValid() const noexcept { return !ScenePaths.empty() && !ScenePaths.front().empty(); }
    // Stored as it is edited: nothing to convert.
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() {}
    void UpdateScenePaths() {}
};

class SceneLoader final : public Engine::Behaviour {
public:
    std::shared_ptr<const SceneComposition> DefaultSceneComposition;
    Runtime::Event<> OnSceneCompositionLoaded;
    Runtime::Event<> OnInit;

    // With only the main scene loaded, loads the default composition; otherwise raises
    // OnInit.
    void Start() override;

    void LoadSceneComposition(const std::shared_ptr<const SceneComposition>& sceneComposition);
    // The loaded scenes, in the engine's order, that are neither this loader's scene nor
    // in the composition.
    void SetScenesToUnload(const SceneComposition& sceneComposition);
    const std::vector<std::string>& ScenesToUnload() const noexcept { return scenesToUnload_; }
    void OnLoadSceneAsyncCompleted(const std::string& scenePath);

private:
    Engine::Routine LoadComposition(std::shared_ptr<const SceneComposition> composition);

    std::vector<std::string> scenesToUnload_;
};

// Asks the first loader among the loaded objects for another composition.
class SceneChanger final : public Engine::Behaviour {
public:
    std::shared_ptr<const SceneComposition> TargetSceneComposition;
    void ChangeScene();
};

// At its first start, makes the scene of ActiveScenePath the active one and removes its
// own object; nothing when the path is empty.
class RestoreActiveSceneHelper final : public Engine::Behaviour {
public:
    std::string ActiveScenePath;
    void Start() override;
};

// The engine's scene of a composition path: by path, else by the name the path ends with.
bool IsSceneLoaded(const std::string& scenePath);

}  // namespace MultiSceneLoader
