/*
 * Loads and unloads scenes through queued requests, for a scene given by name and for one given by
 * reference. The base class keeps the load state, the scene's root object and its logic, while the
 * derived classes queue their own kind of request. Once a request is done, OnLoadComplete hands it
 * to Complete, which updates that state and runs the callback of a successful load. An existing
 * object passed to Load is adopted on the spot, without a request.
 */
#include "Vesk/Stageflow/Data/StateLoadableScene.hpp"

#include <Engine/Debug.hpp>
#include <Engine/SceneManager.hpp>
#include <Runtime/Exceptions.hpp>

#include "LoadableSupport.hpp"

namespace Vesk::Stageflow {

// ---- StateLoadableSceneBase ----------------------------------------------------------------

StateLoadableDescription::AsyncLoadState StateLoadableSceneBase::Load(StateMachineContext& /*context*/,
                                                                      IStateLogicInterface& /*logicInterface*/,
                                                                      LoadResultCallback callback,
                                                                      const std::any& existingData) {
    // For an adopted object the callback has already run when Load returns. The return value is
    // the same on both paths, so it is the callback that tells the caller the logic is ready.
    if (AdoptExistingData(existingData, callback)) {
        return AsyncLoadState::LoadInProgress;
    }
    // Stored before EnqueueLoad, so the callback is in place whenever the request completes.
    loadResultCallback_ = std::move(callback);
    loadState_ = AsyncLoadState::LoadInProgress;
    EnqueueLoad();
    return AsyncLoadState::LoadInProgress;
}

void StateLoadableSceneBase::Activate() {
    // Complete fills scenePath_ when the flag is set; adoption leaves it alone. With an empty path
    // the active scene is not changed, but the root is still switched on.
    if (sceneActiveOnEnter_ && !scenePath_.empty()) {
        Engine::SceneManager::SetActiveScene(Engine::SceneManager::GetSceneByPath(scenePath_));
    }
    if (sceneRoot_) {
        sceneRoot_->SetActive(true);
    }
}

void StateLoadableSceneBase::Deactivate() {
    if (sceneRoot_) {
        sceneRoot_->SetActive(false);
    }
}

bool StateLoadableSceneBase::AdoptExistingData(const std::any& existingData, const LoadResultCallback& callback) {
    // An empty result means there is nothing to adopt, and Load goes on to queue a request.
    const Engine::Ref<Engine::GameObject> existing = Detail::ExistingObject(existingData);
    if (!existing) {
        return false;
    }
    // Root, state and logic are all set before the callback runs, so the callback can already call
    // Activate.
    sceneRoot_ = existing;
    loadState_ = AsyncLoadState::Loaded;
    createdLogic_ = Detail::FirstEnabledLogicUnder(*existing);
    if (callback) {
        callback(AsyncLoadState::Loaded, createdLogic_);
    }
    return true;
}

void StateLoadableSceneBase::Complete(AssetRequest& request, const Engine::Ref<Engine::GameObject>& root,
                                      const std::string& scenePath) {
    if (request.Type == AssetRequest::RequestType::Unload) {
        // Root and logic are let go here, when the unload is done, and not in Unload itself, so
        // they stay available while the request waits.
        sceneRoot_ = {};
        createdLogic_.Reset();
        loadState_ = AsyncLoadState::Unloaded;
    } else if (request.Type == AssetRequest::RequestType::Load) {
        if (request.Failed()) {
            // The engine could not load the scene: the state goes on without logic.
            loadState_ = AsyncLoadState::Error;
            loadResultCallback_ = nullptr;
            return;
        }
        createdLogic_ = request.LoadedLogic;
        sceneRoot_ = root;
        // Only Activate uses the path, and only with this flag set, so it is not kept otherwise.
        if (sceneActiveOnEnter_) {
            scenePath_ = scenePath;
        }
        if (loadResultCallback_) {
            // The callback is moved to a local and the member cleared before the call, so it runs
            // at most once for each load.
            const LoadResultCallback callback = std::move(loadResultCallback_);
            loadResultCallback_ = nullptr;
            callback(AsyncLoadState::Loaded, createdLogic_);
        }
        loadState_ = AsyncLoadState::Loaded;
    } else {
        // Load and Unload are the only types handled; a further request type needs a branch of its
        // own above.
        throw Runtime::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.",
                                                   "request");
    }
}

// ---- StateLoadableScene --------------------------------------------------------------------

StateLoadableScene::StateLoadableScene(std::optional<std::string> sceneName, const bool sceneActiveOnEnter)
    : StateLoadableSceneBase(sceneActiveOnEnter), sceneName_(std::move(sceneName)) {}

void StateLoadableScene::EnqueueLoad() {
    Detail::Enqueue(lifetime_, request_,
            std::make_shared<SceneAssetRequest>(sceneName_.value_or(""), AssetRequest::RequestType::Load));
}

void StateLoadableScene::Unload() {
    // A request still held from before is marked and dropped first, so request_ is free for the
    // unload request.
    if (request_) {
        request_->TombStone();
        request_.reset();
    }
    Detail::Enqueue(lifetime_, request_,
            std::make_shared<SceneAssetRequest>(sceneName_.value_or(""), AssetRequest::RequestType::Unload));
}

void StateLoadableScene::OnLoadComplete(SceneAssetRequest& request) {
    // A request that is not Done stays held, so Unload can still reach it to mark it. Only a Done
    // request goes on to Complete.
    request_ = std::static_pointer_cast<SceneAssetRequest>(request.shared_from_this());
    if (request.Status != AssetRequest::RequestStatus::Done) {
        return;
    }
    Complete(request, request.SceneRoot, request.Scene.IsValid() ? request.Scene.path() : std::string());
    // Released last, because Complete still reads from the request and this pointer may be its
    // last owner.
    request_.reset();
}

std::unique_ptr<StateLoadableDescription> StateLoadableScene::Clone() const {
    // Copies the name and the flag but no root, logic or pending request, so the clone has to load
    // for itself.
    return std::make_unique<StateLoadableScene>(sceneName_, sceneActiveOnEnter_);
}

std::string StateLoadableScene::ToString() const {
    return "Loadable Scene '" + sceneName_.value_or("unknown") + "'";
}

// ---- StateLoadableAddressedScene -----------------------------------------------------------

StateLoadableAddressedScene::StateLoadableAddressedScene(std::optional<std::string> sceneReference,
                                                         const bool sceneActiveOnEnter)
    : StateLoadableSceneBase(sceneActiveOnEnter), sceneReference_(std::move(sceneReference)) {}

void StateLoadableAddressedScene::EnqueueLoad() {
    // The load request is made from the reference, while Unload makes its request from the handle
    // that the load gave.
    Detail::Enqueue(lifetime_, request_, std::make_shared<AddressedSceneAssetRequest>(sceneReference_.value_or("")));
}

void StateLoadableAddressedScene::Unload() {
    if (request_) {
        request_->TombStone();
        request_.reset();
    }
    // Only the handle of a succeeded load can be unloaded. Without one no request is queued, and
    // the load state stays as it was.
    if (!handle_ || !handle_->IsValid() || handle_->Status() != Engine::AsyncOperationStatus::Succeeded) {
        Engine::Debug::LogError("Could not unload scene because its handle is invalid");
        return;
    }
    Detail::Enqueue(lifetime_, request_, std::make_shared<AddressedSceneAssetRequest>(handle_));
}

void StateLoadableAddressedScene::OnLoadComplete(AddressedSceneAssetRequest& request) {
    request_ = std::static_pointer_cast<AddressedSceneAssetRequest>(request.shared_from_this());
    if (request.Status != AssetRequest::RequestStatus::Done) {
        return;
    }
    // Kept before Complete runs the callback, so the handle is in place by then. A failed load or
    // an unload does not replace it.
    if (request.Type == AssetRequest::RequestType::Load && !request.Failed()) {
        handle_ = request.Handle;
    }
    Complete(request, request.SceneRoot, request.Scene.IsValid() ? request.Scene.path() : std::string());
    request_.reset();
}

std::unique_ptr<StateLoadableDescription> StateLoadableAddressedScene::Clone() const {
    return std::make_unique<StateLoadableAddressedScene>(sceneReference_, sceneActiveOnEnter_);
}

std::string StateLoadableAddressedScene::ToString() const {
    // An empty reference is shown as unknown just like an absent one, whereas StateLoadableScene
    // does so for an absent name only.
    return "Loadable Addressed Scene '" +
           (sceneReference_ && !sceneReference_->empty() ? *sceneReference_ : std::string("unknown")) + "'";
}

}  // namespace Vesk::Stageflow
