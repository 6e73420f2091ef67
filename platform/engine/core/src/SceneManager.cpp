/*
 * Keeps the list of scenes, loads and unloads them, and raises events when they come, go or change
 * which one is active. A Scene is resolved by its integer handle in the single SceneRegistry on
 * each query, so one whose record is gone reads as invalid. LoadScene does its work at once
 * through SceneRegistry::Load, while asynchronous requests are queued and finish only as Tick is
 * called each frame. A special scene for persistent objects sits in the same list but is skipped
 * by Single loads and by lookups by name, path or index.
 */
#include "Engine/SceneManager.hpp"

#include <Runtime/Exceptions.hpp>

#include <fmt/format.h>

#include <algorithm>

#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"
#include "SceneRegistry.hpp"
#include "TimeState.hpp"
#include "World.hpp"

namespace Engine {

Runtime::Event<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Runtime::Event<Scene> SceneManager::sceneUnloaded;
Runtime::Event<Scene, Scene> SceneManager::activeSceneChanged;

namespace {
const std::string kEmpty;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
}  // namespace

// --- SceneRegistry ---

SceneRegistry& SceneRegistry::Get() {
    // Allocated once and never deleted, so the registry stays usable while other static objects
    // are destroyed at exit.
    static SceneRegistry* const registry = new SceneRegistry();
    return *registry;
}

SceneRecord* SceneRegistry::Find(int handle) {
    for (auto& scene : scenes) {
        if (scene->handle == handle) {
            return scene.get();
        }
    }
    // Handles are given out from 1 upwards, so 0 ends here and serves as "no scene".
    return nullptr;
}

SceneRecord& SceneRegistry::CreateRecord(const std::string& name, const std::string& path, int buildIndex) {
    auto record = std::make_unique<SceneRecord>();
    // Clear leaves nextHandle alone, so a Scene kept from before a Clear does not match a record
    // created after it.
    record->handle = nextHandle++;
    record->name = name;
    record->path = path;
    record->buildIndex = buildIndex;
    // The record lives on the heap behind its unique_ptr, so this reference survives growth of the
    // vector and ends only when the record is erased.
    SceneRecord& added = *record;
    scenes.push_back(std::move(record));
    return added;
}

int SceneRegistry::TargetForNewObject() {
    if (buildingHandle != 0) {
        return buildingHandle;
    }
    // True both for handle 0 and for a handle whose record is gone. The scene made here becomes
    // active without raising activeSceneChanged.
    if (Find(activeHandle) == nullptr) {
        SceneRecord& scene = CreateRecord("Untitled", "", -1);
        scene.loaded = true;
        activeHandle = scene.handle;
    }
    return activeHandle;
}

// Creates the scene on first use. Later calls recognise it by its flag, not its name, so an
// ordinary scene with the same name is not mistaken for it.
int SceneRegistry::PersistentSceneHandle() {
    for (auto& scene : scenes) {
        if (scene->persistentScene) {
            return scene->handle;
        }
    }
    SceneRecord& scene = CreateRecord(kPersistentSceneName, kPersistentSceneName, -1);
    scene.loaded = true;
    scene.persistentScene = true;
    return scene.handle;
}

void SceneRegistry::AddRoot(int handle, GameObject& object) {
    if (SceneRecord* const scene = Find(handle)) {
        scene->roots.push_back(&object);
    }
}

void SceneRegistry::RemoveRoot(int handle, GameObject& object) {
    // A handle whose record has been unloaded is ignored, because its root list went with it.
    if (SceneRecord* const scene = Find(handle)) {
        std::erase(scene->roots, &object);
    }
}

void SceneRegistry::Unload(SceneRecord& scene) {
    scene.loaded = false;
    // Destroy marks every object at once; their teardown runs at the end of the frame.
    const std::vector<GameObject*> roots = scene.roots;
    for (GameObject* root : roots) {
        Object::Destroy(root);
    }
    // Built while the record still exists; the scene parameter refers into that record and must
    // not be used after the erase below.
    const Scene handle(scene.handle);
    if (activeHandle == scene.handle) {
        // No successor is picked here. Load sets one afterwards, and until then GetActiveScene
        // returns a Scene with handle 0.
        activeHandle = 0;
    }
    // Objects keep their scene handle until freed; the record goes now.
    const int removed = scene.handle;
    // Compares with the copied number because erasing frees the record while the scan may still
    // have entries to check.
    std::erase_if(scenes, [&](const std::unique_ptr<SceneRecord>& s) { return s->handle == removed; });
    // By now the record is gone, so listeners receive a Scene whose IsValid is false and whose
    // name is empty.
    SceneManager::sceneUnloaded.Invoke(handle);
}

// Runs in a fixed order: check the name, unload the old scenes for Single, build the new one with
// activation held, choose the active scene, let the objects wake, then raise activeSceneChanged
// and finally sceneLoaded. An unknown name throws before anything is unloaded.
Scene SceneRegistry::Load(const std::string& name, LoadSceneMode mode) {
    const auto found = std::find_if(registered.begin(), registered.end(),
                                    [&](const Registered& r) { return r.name == name; });
    if (found == registered.end()) {
        throw Runtime::ArgumentException(
            fmt::format("Scene '{}' couldn't be loaded because it has not been registered.", name), "sceneName");
    }
    // The build index is the position in registration order, so the third scene registered gets 2.
    const int buildIndex = static_cast<int>(found - registered.begin());
    // A copy, because sceneUnloaded listeners or the builder itself may register scenes, which can
    // reallocate the vector and invalidate the iterator.
    const SceneManager::Builder builder = found->builder;

    // Captured before unloading, since Unload resets activeHandle and the comparison near the end
    // needs the old value.
    const Scene previousActive(activeHandle);
    if (mode == LoadSceneMode::Single) {
        // Gathered first because Unload erases from scenes, which would break a loop running over
        // that same vector.
        std::vector<SceneRecord*> toUnload;
        for (auto& scene : scenes) {
            if (!scene->persistentScene) {
                toUnload.push_back(scene.get());
            }
        }
        for (SceneRecord* scene : toUnload) {
            Unload(*scene);
        }
    }

    SceneRecord& record = CreateRecord(name, "Scenes/" + name, buildIndex);
    Scene scene(record.handle);
    World& world = World::Get();
    // Objects the builder creates land in this scene and wake up once it is complete.
    const int outerBuilding = buildingHandle;
    buildingHandle = record.handle;
    world.SuspendActivation();
    try {
        if (builder) {
            builder(scene);
        }
    } catch (...) {
        // Restores the outer handle, not 0, so a load started from inside another builder gives
        // new objects back to the outer scene. Activation must resume on this path too, or it
        // would stay held.
        buildingHandle = outerBuilding;
        world.ResumeActivation();
        throw;
    }
    buildingHandle = outerBuilding;
    // Set before activation resumes, so code that runs as the objects wake sees the scene as
    // loaded.
    record.loaded = true;
    // An Additive load takes over only when no valid scene is active; otherwise the active scene
    // and levelLoadTime stay as they were.
    if (mode == LoadSceneMode::Single || Find(activeHandle) == nullptr) {
        activeHandle = record.handle;
        levelLoadTime = static_cast<float>(TimeState::Get().time);
    }
    world.ResumeActivation();
    if (Scene(activeHandle) != previousActive) {
        SceneManager::activeSceneChanged.Invoke(previousActive, Scene(activeHandle));
    }
    SceneManager::sceneLoaded.Invoke(scene, mode);
    return scene;
}

void SceneRegistry::Tick() {
    // One operation moves per frame, in request order: the first frame reports progress,
    // the next one does the work and completes.
    if (pending.empty()) {
        return;
    }
    Pending& next = pending.front();
    // Only the front entry is touched, so two queued requests need four ticks: progress then work
    // for the first, progress then work for the second.
    if (next.framesWaited == 0) {
        next.framesWaited = 1;
        next.operation->SetProgress(0.9f);
        return;
    }
    // Moved out and erased before the work starts, because callbacks run by Load or Unload may
    // queue more operations and invalidate a reference into the vector.
    Pending operation = std::move(next);
    pending.erase(pending.begin());
    try {
        if (operation.kind == Pending::Kind::Load) {
            Load(operation.name, operation.mode);
        } else if (SceneRecord* const scene = Find(operation.handle)) {
            Unload(*scene);
        }
    } catch (...) {
        // A failed operation is logged and still completed below, so code waiting on it is not
        // left hanging. An unload whose scene has already gone also just completes.
        LogCallbackException(std::current_exception(), nullptr, "a scene operation");
    }
    operation.operation->Complete();
}

void SceneRegistry::Clear() {
    registered.clear();
    scenes.clear();
    pending.clear();
    activeHandle = 0;
    buildingHandle = 0;
    levelLoadTime = 0.0f;
}

// --- Scene ---

bool Scene::IsValid() const { return SceneRegistry::Get().Find(handle_) != nullptr; }

bool Scene::isLoaded() const {
    const SceneRecord* const record = SceneRegistry::Get().Find(handle_);
    return record != nullptr && record->loaded;
}

// The returned reference points into the record, so it must not be kept past the scene's
// unloading. An invalid scene yields a shared empty string with static lifetime.
const std::string& Scene::name() const {
    const SceneRecord* const record = SceneRegistry::Get().Find(handle_);
    return record != nullptr ? record->name : kEmpty;
}

const std::string& Scene::path() const {
    const SceneRecord* const record = SceneRegistry::Get().Find(handle_);
    return record != nullptr ? record->path : kEmpty;
}

int Scene::buildIndex() const {
    const SceneRecord* const record = SceneRegistry::Get().Find(handle_);
    return record != nullptr ? record->buildIndex : -1;
}

std::size_t Scene::rootCount() const {
    const SceneRecord* const record = SceneRegistry::Get().Find(handle_);
    if (record == nullptr) {
        return 0;
    }
    // Roots that are no longer alive can still be listed, so they are filtered out here and in
    // GetRootGameObjects to keep the two in agreement.
    return static_cast<std::size_t>(
        std::count_if(record->roots.begin(), record->roots.end(), [](const GameObject* o) { return o->IsAlive(); }));
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    // Cleared first, so an invalid scene leaves the caller's vector empty and its old contents
    // never mix with the result.
    out.clear();
    if (const SceneRecord* const record = SceneRegistry::Get().Find(handle_)) {
        for (GameObject* root : record->roots) {
            if (root->IsAlive()) {
                out.push_back(root);
            }
        }
    }
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    GetRootGameObjects(out);
    return out;
}

// --- SceneManager ---

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    auto& registered = SceneRegistry::Get().registered;
    for (auto& entry : registered) {
        if (entry.name == name) {
            // Replacing the builder in place keeps the entry's position, and with it the build
            // index of later loads.
            entry.builder = std::move(builder);
            return;
        }
    }
    registered.push_back({name, std::move(builder)});
}

bool SceneManager::IsSceneRegistered(std::string_view name) {
    const auto& registered = SceneRegistry::Get().registered;
    return std::any_of(registered.begin(), registered.end(),
                       [&](const SceneRegistry::Registered& r) { return r.name == name; });
}

Scene SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return SceneRegistry::Get().Load(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    // Checked at the call so the caller gets the exception; the same failure inside Tick would
    // only be logged.
    if (!IsSceneRegistered(name)) {
        throw Runtime::ArgumentException(
            fmt::format("Scene '{}' couldn't be loaded because it has not been registered.", name), "sceneName");
    }
    auto operation = std::make_shared<AsyncOperation>();
    SceneRegistry::Pending pending;
    pending.kind = SceneRegistry::Pending::Kind::Load;
    pending.name = name;
    pending.mode = mode;
    pending.operation = operation;
    SceneRegistry::Get().pending.push_back(std::move(pending));
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    SceneRegistry& registry = SceneRegistry::Get();
    const SceneRecord* const record = registry.Find(scene.handle());
    // The persistent scene does not count, so with one ordinary scene loaded beside it the count
    // is 1 and the unload is refused. The count is taken at the time of the request, not when Tick
    // runs it.
    const auto loadedCount = std::count_if(registry.scenes.begin(), registry.scenes.end(),
                                           [](const auto& s) { return s->loaded && !s->persistentScene; });
    if (record == nullptr || !record->loaded || record->persistentScene) {
        Debug::LogError("Scene to unload is invalid");
        return nullptr;
    }
    if (loadedCount <= 1) {
        Debug::LogError("Unloading the last loaded scene is not supported.");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    SceneRegistry::Pending pending;
    // Only the handle is stored, and Tick looks it up again, so no record pointer is held between
    // frames.
    pending.kind = SceneRegistry::Pending::Kind::Unload;
    pending.handle = scene.handle();
    pending.operation = operation;
    registry.pending.push_back(std::move(pending));
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

Scene SceneManager::CreateScene(const std::string& name) {
    SceneRegistry& registry = SceneRegistry::Get();
    // Ordinary scenes only, so the persistent scene's name does not clash here. A scene still
    // being built does count as existing.
    if (GetSceneByName(name).IsValid()) {
        throw Runtime::ArgumentException(fmt::format("A scene named '{}' already exists.", name), "sceneName");
    }
    SceneRecord& record = registry.CreateRecord(name, name, -1);
    record.loaded = true;
    // The new scene becomes active only if none is, and no event is raised for it.
    if (registry.Find(registry.activeHandle) == nullptr) {
        registry.activeHandle = record.handle;
    }
    return Scene(record.handle);
}

Scene SceneManager::GetActiveScene() {
    SceneRegistry& registry = SceneRegistry::Get();
    // A stale activeHandle is reported as 0, so callers can rely on IsValid to tell whether any
    // scene is active.
    return Scene(registry.Find(registry.activeHandle) != nullptr ? registry.activeHandle : 0);
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    SceneRegistry& registry = SceneRegistry::Get();
    const SceneRecord* const record = registry.Find(scene.handle());
    if (record == nullptr || !record->loaded || record->persistentScene) {
        return false;
    }
    const Scene previous(registry.activeHandle);
    // Choosing the scene that is already active succeeds without raising the event.
    if (previous != scene) {
        registry.activeHandle = scene.handle();
        activeSceneChanged.Invoke(previous, scene);
    }
    return true;
}

// Returns the first match in load order, which may be a scene whose builder is still running. With
// no match, the result is a default Scene.
Scene SceneManager::GetSceneByName(std::string_view name) {
    for (const auto& scene : SceneRegistry::Get().scenes) {
        if (scene->name == name && !scene->persistentScene) {
            return Scene(scene->handle);
        }
    }
    return Scene();
}

Scene SceneManager::GetSceneByPath(std::string_view path) {
    for (const auto& scene : SceneRegistry::Get().scenes) {
        if (scene->path == path && !scene->persistentScene) {
            return Scene(scene->handle);
        }
    }
    return Scene();
}

int SceneManager::sceneCount() {
    const auto& scenes = SceneRegistry::Get().scenes;
    // Counts the same entries that GetSceneAt walks, loaded or not, so valid indices run from 0 to
    // sceneCount() - 1.
    return static_cast<int>(std::count_if(scenes.begin(), scenes.end(), [](const auto& s) {
        return !s->persistentScene;
    }));
}

Scene SceneManager::GetSceneAt(int index) {
    int at = 0;
    for (const auto& scene : SceneRegistry::Get().scenes) {
        if (scene->persistentScene) {
            continue;
        }
        // The position advances only for ordinary scenes. With A, the persistent scene and B in
        // the list, index 1 gives B. A negative index matches nothing and falls through to the
        // throw.
        if (at++ == index) {
            return Scene(scene->handle);
        }
    }
    throw Runtime::ArgumentOutOfRangeException("Index is out of range.", "index");
}

void SceneManager::MoveGameObjectToScene(GameObject& object, const Scene& scene) {
    SceneRegistry& registry = SceneRegistry::Get();
    SceneRecord* const record = registry.Find(scene.handle());
    if (record == nullptr || !record->loaded) {
        throw Runtime::ArgumentException("The scene is not loaded.", "scene");
    }
    if (object.transform().parent() != nullptr) {
        throw Runtime::ArgumentException("Only root objects can be moved to another scene.", "object");
    }
    // Must come before sceneHandle_ changes, because the old handle is what finds the list to
    // remove the object from.
    registry.RemoveRoot(object.sceneHandle_, object);
    object.sceneHandle_ = scene.handle();
    registry.AddRoot(scene.handle(), object);
}

}  // namespace Engine
