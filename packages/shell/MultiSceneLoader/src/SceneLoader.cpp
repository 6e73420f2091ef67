/*
 * Brings the open scenes in line with a composition: scenes it does not list are unloaded, listed
 * ones that are missing are loaded additively one after another, and listeners are told at the
 * end. LoadSceneComposition fills scenesToUnload_ before it starts the LoadComposition coroutine,
 * which reads that member. SceneChanger hands in a composition from another object, and
 * RestoreActiveSceneHelper makes one stored scene active.
 */
#include "MultiSceneLoader/SceneLoader.hpp"

#include <Engine/AsyncOperation.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Find.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/Scene.hpp>
#include <Engine/SceneManager.hpp>

#include <algorithm>

namespace MultiSceneLoader {

namespace {

// "Scenes/Level.scene" -> "Level": the name the engine loads a scene by.
std::string SceneNameOf(const std::string& scenePath) {
    const std::size_t slash = scenePath.find_last_of('/');
    std::string name = slash == std::string::npos ? scenePath : scenePath.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    // The last dot ends the name, so "Level.v2.scene" gives "Level.v2"; a dot at index 0 is not
    // taken for an extension, so ".scene" stays whole.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

Engine::Scene SceneOf(const std::string& scenePath) {
    // The full path is tried first and the bare name second. The result can still be invalid,
    // which is why IsSceneLoaded tests it.
    const Engine::Scene byPath = Engine::SceneManager::GetSceneByPath(scenePath);
    return byPath.IsValid() ? byPath : Engine::SceneManager::GetSceneByName(SceneNameOf(scenePath));
}

}  // namespace

bool IsSceneLoaded(const std::string& scenePath) {
    const Engine::Scene scene = SceneOf(scenePath);
    return scene.IsValid() && scene.isLoaded();
}

void SceneLoader::Start() {
    if (Engine::SceneManager::sceneCount() == 1) {
        Engine::Debug::Log("SceneLoader - Only main scene is active, loading the default scene composition");
        LoadSceneComposition(DefaultSceneComposition);
        return;
    }
    // With several scenes open nothing is loaded, so OnInit is raised directly and
    // OnSceneCompositionLoaded is not.
    OnInit.Invoke();
}

void SceneLoader::LoadSceneComposition(const std::shared_ptr<const SceneComposition>& sceneComposition) {
    Engine::Debug::Log("SceneLoader - Loading scene composition [" + (sceneComposition ? sceneComposition->name : "") +
                       "]");
    if (!sceneComposition || !sceneComposition->IsValid()) {
        Engine::Debug::LogError("SceneLoader - Invalid scene composition");
        return;
    }
    SetScenesToUnload(*sceneComposition);
    StartCoroutine(LoadComposition(sceneComposition));
}

void SceneLoader::SetScenesToUnload(const SceneComposition& sceneComposition) {
    scenesToUnload_.clear();
    const Engine::Scene own = gameObject().scene();
    for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
        const Engine::Scene scene = Engine::SceneManager::GetSceneAt(i);
        // The loader's own scene stays open even when it is not listed, since unloading it would
        // take this object with it.
        if (scene == own) {
            continue;
        }
        const bool listed = std::any_of(sceneComposition.ScenePaths.begin(), sceneComposition.ScenePaths.end(),
                                        [&scene](const std::string& path) { return SceneOf(path) == scene; });
        if (!listed) {
            scenesToUnload_.push_back(scene.path());
        }
    }
}

void SceneLoader::OnLoadSceneAsyncCompleted(const std::string& scenePath) {
    Engine::Debug::Log("  * Set active scene [" + scenePath + "]");
    Engine::SceneManager::SetActiveScene(SceneOf(scenePath));
}

// The composition is taken by value so that the coroutine keeps it alive across its suspensions.
Engine::Routine SceneLoader::LoadComposition(const std::shared_ptr<const SceneComposition> composition) {
    for (const std::string& path : scenesToUnload_) {
        Engine::Debug::Log("  - Scene [" + path + "]");
        // The unload is requested but not awaited; the coroutine only lets one frame pass per
        // scene.
        Engine::SceneManager::UnloadSceneAsync(SceneOf(path));
        co_yield nullptr;
    }
    bool firstLoaded = true;
    for (const std::string& path : composition->ScenePaths) {
        // A scene that is already open is skipped before the block below, so the active scene
        // becomes the first one really loaded, and stays unchanged if none is.
        if (IsSceneLoaded(path)) {
            continue;
        }
        Engine::Debug::Log("  + Scene [" + path + "]");
        const std::shared_ptr<Engine::AsyncOperation> loading =
            Engine::SceneManager::LoadSceneAsync(SceneNameOf(path), Engine::LoadSceneMode::Additive);
        if (firstLoaded) {
            firstLoaded = false;
            const Engine::Ref<SceneLoader> self(this);
            // The callback runs later, so it copies the path and checks through the handle that
            // the loader still exists.
            loading->AddCompleted([self, path](Engine::AsyncOperation&) {
                if (self) {
                    self->OnLoadSceneAsyncCompleted(path);
                }
            });
        }
        while (!loading->isDone()) {
            co_yield nullptr;
        }
    }
    OnSceneCompositionLoaded.Invoke();
    OnInit.Invoke();
}

void SceneChanger::ChangeScene() {
    if (SceneLoader* const loader = Engine::FindObjectOfType<SceneLoader>()) {
        loader->LoadSceneComposition(TargetSceneComposition);
    }
}

void RestoreActiveSceneHelper::Start() {
    // An empty path leaves the active scene alone and also keeps this object, which otherwise
    // destroys itself after one use.
    if (ActiveScenePath.empty()) {
        return;
    }
    Engine::Debug::Log("RestoreActiveSceneHelper - Restoring active scene [" + ActiveScenePath + "]");
    Engine::SceneManager::SetActiveScene(SceneOf(ActiveScenePath));
    Engine::Object::Destroy(gameObject());
}

}  // namespace MultiSceneLoader
