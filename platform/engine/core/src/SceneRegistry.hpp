#pragma once
// Scene bookkeeping shared by the scene manager and the world: which scene each root
// object belongs to, and which scene new objects land in.
#include <memory>
#include <string>
#include <vector>

#include "Engine/AsyncOperation.hpp"
#include "Engine/SceneManager.hpp"

namespace Engine {

class GameObject;

struct SceneRecord {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool loaded = false;
    bool persistentScene = false;
    std::vector<GameObject*> roots;
};

class SceneRegistry {
public:
    static SceneRegistry& Get();

    SceneRecord* Find(int handle);
    // The scene new objects go to: the scene being built, else the active scene (an
    // empty one is created when none is loaded).
    int TargetForNewObject();
    int PersistentSceneHandle();
    void AddRoot(int handle, GameObject& object);
    void RemoveRoot(int handle, GameObject& object);

    // Advances asynchronous loads and unloads (called once a frame).
    void Tick();
    // Forgets every scene, builder and pending operation.
    void Clear();

    struct Registered {
        std::string name;
        SceneManager::Builder builder;
    };
    struct Pending {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::string name;
        int handle = 0;  // unloads
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;
        int framesWaited = 0;
    };

    std::vector<Registered> registered;
    std::vector<std::unique_ptr<SceneRecord>> scenes;  // load order
    std::vector<Pending> pending;
    int activeHandle = 0;
    int buildingHandle = 0;
    int nextHandle = 1;
    float levelLoadTime = 0.0f;

    Scene Load(const std::string& name, LoadSceneMode mode);
    void Unload(SceneRecord& scene);
    SceneRecord& CreateRecord(const std::string& name, const std::string& path, int buildIndex);

private:
    SceneRegistry() = default;
};

}  // namespace Engine
