#pragma once
// Loads one scene at a time through the engine (replacing the loaded ones), finds the
// scene's root, hands it the context and the start-up data, and announces the change on
// the event bus. What a caller observes for one load:
//   SceneLoadingStartedEvent; the engine's load; CurrentScene and CurrentRoot set; the
//   root's Initialize; SceneChangedEvent; the returned operation succeeds.
// A load asked for while one runs logs "Cannot load scene until previous scene do not
// finish loading!" and returns an operation already failed; the running one goes on.
// A scene without a root fails the operation with InvalidOperationException
// "Cannot find root in scene: <id>" (logged as an exception by the engine adapter) and
// publishes no SceneChangedEvent. A manager destroyed while a load runs leaves that load
// to the engine: its continuation finds the manager gone and does nothing.
#include <Engine/Component.hpp>
#include <Engine/Ref.hpp>

#include <any>
#include <memory>

#include "Vesk/Shared/Common/AppContext/IContext.hpp"
#include "Vesk/Shared/Common/Async/Async.hpp"
#include "Vesk/Shared/Common/EventBus/IEventBus.hpp"
#include "Vesk/Shared/EngineCommon/Scenes/SceneRoot.hpp"

namespace Engine {
class AsyncOperation;
}

namespace Vesk::Shared::EngineCommon {

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual const Scenes::SceneId& CurrentScene() const = 0;
    // The current root, or nullptr (none loaded yet, or its object was destroyed).
    virtual Scenes::ISceneRoot* CurrentRoot() const = 0;
    virtual bool IsLoadingInProgress() const = 0;
    virtual std::shared_ptr<Common::IAsync<>> LoadSceneAsync(const Scenes::SceneId& scene, const std::any& data = {}) = 0;
};

class SimpleSceneManager final : public ISceneManager {
public:
    SimpleSceneManager(std::shared_ptr<Common::IContext> context, std::shared_ptr<Common::IEventBus> eventBus);

    const Scenes::SceneId& CurrentScene() const override { return currentScene_; }
    Scenes::ISceneRoot* CurrentRoot() const override;
    bool IsLoadingInProgress() const override;
    std::shared_ptr<Common::IAsync<>> LoadSceneAsync(const Scenes::SceneId& scene, const std::any& data = {}) override;

private:
    void FinishLoading(const Scenes::SceneId& oldScene, const Scenes::SceneId& scene, const std::any& data);

    std::shared_ptr<Common::IEventBus> eventBus_;
    std::shared_ptr<Common::IContext> context_;
    std::shared_ptr<Common::IAsync<>> loadingOperation_;
    Scenes::SceneId currentScene_;
    Engine::Ref<Engine::Component> currentRoot_;
    // Continuations hold it weakly: it goes with the manager.
    std::shared_ptr<SimpleSceneManager*> lifetime_ = std::make_shared<SimpleSceneManager*>(this);
};

namespace EngineAsyncExtensions {
// A kit operation that succeeds when the engine operation completes; it never fails.
// An error thrown by what is chained on it is logged as an exception, not thrown into
// the engine's frame.
std::shared_ptr<Common::Async<>> ToAsync(const std::shared_ptr<Engine::AsyncOperation>& operation);
}  // namespace EngineAsyncExtensions

}  // namespace Vesk::Shared::EngineCommon
