#pragma once
// Scenes are built by registered builders (the stand-in for scene files): a builder
// creates the scene's objects, which land in the scene being loaded.
//
// Single loads unload every loaded scene except the persistent-object scene; additive
// loads keep them. LoadScene completes before it returns. LoadSceneAsync completes on a
// later frame: the frame after the call it reports progress 0.9, the frame after that
// it builds the scene (Awake/OnEnable of its objects), makes it active on a single load,
// raises sceneLoaded, then completes the operation (isDone, completed handlers).
#include <Runtime/Delegate.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/AsyncOperation.hpp"
#include "Engine/Scene.hpp"

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    using Builder = std::function<void(Scene& scene)>;

    // Registers (or replaces) the builder of a scene name.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(std::string_view name);

    // Unknown scene names throw ArgumentException.
    static Scene LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads a scene (destroying its objects) on the next frame. Unloading the last
    // loaded scene or an unknown one logs an error and returns nullptr.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);

    // An empty scene, loaded at once (additively).
    static Scene CreateScene(const std::string& name);

    static Scene GetActiveScene();
    // False when the scene is not loaded.
    static bool SetActiveScene(const Scene& scene);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByPath(std::string_view path);
    // Loaded scenes, in load order (the persistent-object scene is not counted).
    static int sceneCount();
    static Scene GetSceneAt(int index);

    // Moves a root object into another loaded scene.
    static void MoveGameObjectToScene(GameObject& object, const Scene& scene);

    // Raised after a scene's objects are built.
    static Runtime::Event<Scene, LoadSceneMode> sceneLoaded;
    // Raised after a scene's objects are destroyed.
    static Runtime::Event<Scene> sceneUnloaded;
    // (previous active scene, new active scene).
    static Runtime::Event<Scene, Scene> activeSceneChanged;
};

}  // namespace Engine
