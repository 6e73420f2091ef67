/*
 * Switches between scenes one at a time and announces each step on the event bus. LoadSceneAsync
 * publishes the start event, begins the engine load and chains FinishLoading to its completion.
 * FinishLoading finds the new scene's root, records it as current, initialises it and publishes
 * the change event. ToAsync bridges the engine's completion callback to the shared async type.
 */
#include "Vesk/Shared/EngineCommon/SimpleSceneManager.hpp"

#include <Engine/AsyncOperation.hpp>
#include <Engine/Debug.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/SceneManager.hpp>

#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Async/AsyncExtensionsThen.hpp"
#include "Vesk/Shared/Common/Logging/LoggerExtensions.hpp"

namespace Vesk::Shared::EngineCommon {

// An id without a value hashes to 0.
std::size_t Scenes::SceneId::GetHashCode() const noexcept { return Id ? std::hash<std::string>{}(*Id) : 0; }

SimpleSceneManager::SimpleSceneManager(std::shared_ptr<Common::IContext> context,
                                       std::shared_ptr<Common::IEventBus> eventBus)
    : eventBus_(std::move(eventBus)), context_(std::move(context)) {}

Scenes::ISceneRoot* SimpleSceneManager::CurrentRoot() const {
    // The root is stored as an engine component, so the interface has to be recovered by a cast;
    // the result is null while no root is recorded.
    return dynamic_cast<Scenes::ISceneRoot*>(currentRoot_.Get());
}

bool SimpleSceneManager::IsLoadingInProgress() const {
    return loadingOperation_ && loadingOperation_->State() == Common::AsyncState::InProgress;
}

std::shared_ptr<Common::IAsync<>> SimpleSceneManager::LoadSceneAsync(const Scenes::SceneId& scene,
                                                                     const std::any& data) {
    // A second request is refused, not queued: it is logged and gets a failed handle, and the
    // running load continues.
    if (IsLoadingInProgress()) {
        Common::Error(Common::Logger<>(), "Cannot load scene until previous scene do not finish loading!");
        return Common::Async<>::Failed({});
    }
    const Scenes::SceneId oldScene = currentScene_;
    eventBus_->Publish(Scenes::SceneLoadingStartedEvent(oldScene, scene));
    const std::shared_ptr<Engine::AsyncOperation> engineLoad =
        Engine::SceneManager::LoadSceneAsync(scene.Id.value_or(""), Engine::LoadSceneMode::Single);
    // The manager may be destroyed before the engine finishes; the callback then finds the pointer
    // expired and does nothing. The ids and data are captured by value because the caller's
    // references may be gone by that time.
    const std::weak_ptr<SimpleSceneManager*> alive = lifetime_;
    loadingOperation_ = Common::Then(EngineAsyncExtensions::ToAsync(engineLoad), [alive, oldScene, scene, data] {
        if (const auto self = alive.lock()) {
            (*self)->FinishLoading(oldScene, scene, data);
        }
    });
    return loadingOperation_;
}

void SimpleSceneManager::FinishLoading(const Scenes::SceneId& oldScene, const Scenes::SceneId& scene,
                                       const std::any& data) {
    for (Engine::GameObject* const root : Engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (auto* const sceneRoot = root->GetComponent<Scenes::ISceneRoot>()) {
            // State is updated before Initialize and the event, so code called from either already
            // sees the new scene and root. The first matching root object wins and the rest are
            // not examined.
            currentScene_ = scene;
            currentRoot_ = dynamic_cast<Engine::Component*>(sceneRoot);
            sceneRoot->Initialize(context_, data);
            eventBus_->Publish(Scenes::SceneChangedEvent(oldScene, scene));
            return;
        }
    }
    // Reached with currentScene_ and currentRoot_ still unchanged.
    throw Runtime::InvalidOperationException("Cannot find root in scene: " + scene.Id.value_or(""));
}

namespace EngineAsyncExtensions {

std::shared_ptr<Common::Async<>> ToAsync(const std::shared_ptr<Engine::AsyncOperation>& operation) {
    auto result = std::make_shared<Common::Async<>>();
    // The callback shares ownership of the result, keeping it alive until the engine completes.
    // Exceptions thrown while finishing are logged here so that they do not travel into the
    // engine's callback code.
    operation->AddCompleted([result](Engine::AsyncOperation&) {
        try {
            result->Finish();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
    });
    return result;
}

}  // namespace EngineAsyncExtensions

}  // namespace Vesk::Shared::EngineCommon
