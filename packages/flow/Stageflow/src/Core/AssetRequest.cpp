/*
 * Loads and unloads scenes and templates as asynchronous requests. DoRequest starts the engine
 * operation according to Type, and a completion callback stores the result, sets Status and raises
 * the completion event. A loaded scene gets one new inactive root holding its former root objects,
 * and the first enabled logic below it becomes LoadedLogic. A request that was tombstoned while
 * its load was running gives the loaded asset back as soon as the load ends. Failures go through
 * FinishFailed, so they also end as Done and raise completion.
 */
#include "Vesk/Stageflow/Core/AssetRequest.hpp"

#include <Engine/Debug.hpp>
#include <Engine/SceneManager.hpp>
#include <Runtime/Exceptions.hpp>

#include "Vesk/Stageflow/Core/StateAssetLoader.hpp"
#include "Vesk/Stageflow/Logic/StateLogicBehaviour.hpp"

namespace Vesk::Stageflow {

namespace {

// Reached when Type is neither Load nor Unload; the request is then not started and its Status is
// not touched.
[[noreturn]] void ThrowUnknownType() {
    throw Runtime::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.", "Type");
}

// The engine loads scenes by name, while descriptions may give a scene's path
// ("Scenes/Level"): a path that names no registered scene loads by its last part.
std::string EngineSceneName(const std::string& text) {
    if (Engine::SceneManager::IsSceneRegistered(text)) {
        return text;
    }
    // "Scenes/Level" has its last slash at index 6, so the text from index 7, "Level", is used. A
    // text without a slash is passed on unchanged.
    const std::size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// Returns the first enabled logic in the order the engine lists the components, or null when there
// is none, so a scene without logic leaves LoadedLogic empty.
StateLogicRef FirstEnabledLogicUnder(Engine::GameObject& root) {
    for (StateLogicBehaviour* const logic : root.GetComponentsInChildren<StateLogicBehaviour>(false)) {
        if (logic->enabled()) {
            return logic->AsLogic();
        }
    }
    return nullptr;
}

}  // namespace

AssetRequest::AssetRequest(const RequestType type) : Type(type), owner_(StateAssetLoader::Instance()) {}

// Ends the request as Done with failed_ set, so Status alone does not tell success from failure.
// Completion is raised in here, so callers must return afterwards and not raise it again.
void AssetRequest::FinishFailed(const std::string& message) {
    Engine::Debug::LogError(message);
    failed_ = true;
    Status = RequestStatus::Done;
    RaiseComplete();
}

// Gathers a freshly loaded scene under one new object, returned through sceneRoot. The scene is
// made active while that object is created, and the previously active scene is put back at the
// end.
void FindRelevantSceneBitsAndParent(AssetRequest& request, const Engine::Scene& scene, const std::string& rootName,
                                    Engine::Ref<Engine::GameObject>& sceneRoot) {
    const Engine::Scene previous = Engine::SceneManager::GetActiveScene();
    Engine::SceneManager::SetActiveScene(scene);
    // Listed before the new root is created, so the loop below cannot try to parent that root to
    // itself.
    const std::vector<Engine::GameObject*> roots = scene.GetRootGameObjects();
    Engine::GameObject& root = Engine::GameObject::Create(rootName);
    sceneRoot = Engine::Ref<Engine::GameObject>(root);
    // A tombstoned request is about to unload the scene, so its objects stay where they are and no
    // logic is looked up; sceneRoot is set all the same.
    if (!request.TombStoned()) {
        for (Engine::GameObject* const object : roots) {
            object->transform().SetParent(&root.transform(), false);
        }
        request.LoadedLogic = FirstEnabledLogicUnder(root);
    }
    // Deactivated only after the logic search, so that search runs while the root is still active.
    root.SetActive(false);
    Engine::SceneManager::SetActiveScene(previous);
}

// ---- SceneAssetRequest ---------------------------------------------------------------------

SceneAssetRequest::SceneAssetRequest(std::string sceneName, const RequestType type)
    : AssetRequest(type), SceneName(std::move(sceneName)) {}

void SceneAssetRequest::DoRequest() {
    // The callbacks capture this shared pointer, which keeps the request alive until the engine
    // calls back. shared_from_this needs the request to be owned by a std::shared_ptr already,
    // otherwise it throws.
    const std::shared_ptr<SceneAssetRequest> self = std::static_pointer_cast<SceneAssetRequest>(shared_from_this());
    if (Type == RequestType::Unload) {
        operation_ = Engine::SceneManager::UnloadSceneAsync(EngineSceneName(SceneName));
        Status = RequestStatus::InProgress;
        if (!operation_) {
            // The engine refused (the scene is not loaded): the request ends so the queue moves on.
            FinishFailed("Failed to unload scene");
            return;
        }
        operation_->AddCompleted([self](Engine::AsyncOperation&) { self->OnUnloadCompleted(); });
    } else if (Type == RequestType::Load) {
        Status = RequestStatus::InProgress;
        try {
            // Additive mode leaves the scenes already loaded in place. A refused load arrives as
            // an exception, where a refused unload is an empty operation, so the two branches
            // check differently.
            operation_ =
                Engine::SceneManager::LoadSceneAsync(EngineSceneName(SceneName), Engine::LoadSceneMode::Additive);
        } catch (const Runtime::Exception&) {
            FinishFailed("Failed to load scene");
            return;
        }
        operation_->AddCompleted([self](Engine::AsyncOperation&) { self->OnLoadCompleted(); });
    } else {
        ThrowUnknownType();
    }
}

void SceneAssetRequest::OnLoadCompleted() {
    // The request holds the operation and the operation's callback holds the request; letting go
    // here breaks that cycle and frees the member for the unload that may follow.
    operation_.reset();
    // Found by path; the engine loads scenes by name ("Level" has the path "Scenes/Level"),
    // so a name finds its scene too.
    Scene = Engine::SceneManager::GetSceneByPath(SceneName);
    if (!Scene.IsValid()) {
        Scene = Engine::SceneManager::GetSceneByName(SceneName);
    }
    if (!Scene.IsValid() || !Scene.isLoaded()) {
        FinishFailed("Failed to load scene");
        return;
    }
    FindRelevantSceneBitsAndParent(*this, Scene, SceneName, SceneRoot);
    Status = RequestStatus::Done;
    // Nobody wants the scene any more, so the same request turns into its own unload: Type and
    // Status change, and operation_ now tracks the unload, which ends in OnUnloadCompleted.
    if (TombStoned()) {
        operation_ = Engine::SceneManager::UnloadSceneAsync(Scene);
        Status = RequestStatus::InProgress;
        Type = RequestType::Unload;
        if (operation_) {
            const std::shared_ptr<SceneAssetRequest> self =
                std::static_pointer_cast<SceneAssetRequest>(shared_from_this());
            operation_->AddCompleted([self](Engine::AsyncOperation&) { self->OnUnloadCompleted(); });
        } else {
            FinishFailed("Failed to unload scene");
            return;
        }
    }
    RaiseComplete();
}

void SceneAssetRequest::OnUnloadCompleted() {
    operation_.reset();
    Status = RequestStatus::Done;
    RaiseComplete();
}

// ---- AddressedTemplateAssetRequest ---------------------------------------------------------

AddressedTemplateAssetRequest::AddressedTemplateAssetRequest(std::string templateAddress,
                                                             Engine::Ref<Engine::Transform> parentTransform)
    : AssetRequest(RequestType::Load), TemplateAddress(std::move(templateAddress)),
      parentTransform_(std::move(parentTransform)) {}

AddressedTemplateAssetRequest::AddressedTemplateAssetRequest(Engine::Ref<Engine::GameObject> instance)
    : AssetRequest(RequestType::Unload), TemplateInstance(std::move(instance)) {}

// Releasing an instance is immediate, so an unload raises completion before DoRequest returns; a
// load finishes later in OnLoadCompleted.
void AddressedTemplateAssetRequest::DoRequest() {
    if (Type == RequestType::Unload) {
        Engine::Assets::ReleaseInstance(TemplateInstance.Get());
        Status = RequestStatus::Done;
        RaiseComplete();
    } else if (Type == RequestType::Load) {
        operation_ = Engine::Assets::InstantiateAsync(TemplateAddress, parentTransform_.Get());
        Status = RequestStatus::InProgress;
        const std::shared_ptr<AddressedTemplateAssetRequest> self =
            std::static_pointer_cast<AddressedTemplateAssetRequest>(shared_from_this());
        operation_->AddCompleted([self](Engine::AsyncOperation&) { self->OnLoadCompleted(); });
    } else {
        ThrowUnknownType();
    }
}

void AddressedTemplateAssetRequest::OnLoadCompleted() {
    // Moved into a local so the result stays reachable until the method ends while the request
    // gives up its hold on the operation.
    const auto operation = std::move(operation_);
    // Success needs both a succeeded status and an instance; a succeeded operation with an empty
    // result counts as a failure.
    if (operation->Status() != Engine::AsyncOperationStatus::Succeeded || !operation->Result()) {
        FinishFailed("Failed to load addressed template");
        return;
    }
    TemplateInstance = operation->Result();
    Status = RequestStatus::Done;
    // The instance exists by now even though the request was tombstoned, so it is released here,
    // before completion is raised.
    if (TombStoned()) {
        Engine::Assets::ReleaseInstance(TemplateInstance.Get());
    }
    RaiseComplete();
}

// ---- AddressedSceneAssetRequest ------------------------------------------------------------

AddressedSceneAssetRequest::AddressedSceneAssetRequest(std::string sceneRef)
    : AssetRequest(RequestType::Load), SceneRef(std::move(sceneRef)) {}

// An unload request takes over the handle that an earlier load produced, because the unload works
// on the handle and not on SceneRef.
AddressedSceneAssetRequest::AddressedSceneAssetRequest(SceneHandle handle)
    : AssetRequest(RequestType::Unload), Handle(std::move(handle)) {}

void AddressedSceneAssetRequest::DoRequest() {
    if (Type == RequestType::Unload) {
        Status = RequestStatus::InProgress;
        StartUnload();
    } else if (Type == RequestType::Load) {
        Handle = Engine::Assets::LoadSceneAsync(SceneRef, Engine::LoadSceneMode::Additive);
        Status = RequestStatus::InProgress;
        const std::shared_ptr<AddressedSceneAssetRequest> self =
            std::static_pointer_cast<AddressedSceneAssetRequest>(shared_from_this());
        Handle->AddCompleted([self](Engine::AsyncOperation&) { self->OnLoadCompleted(); });
    } else {
        ThrowUnknownType();
    }
}

// Shared by a plain unload request and by a load that was tombstoned. Handle must be set
// beforehand; it is kept until OnUnloadCompleted releases it.
void AddressedSceneAssetRequest::StartUnload() {
    unloadOperation_ = Engine::Assets::UnloadSceneAsync(Handle);
    if (!unloadOperation_) {
        FinishFailed("Failed to unload addressed scene");
        return;
    }
    const std::shared_ptr<AddressedSceneAssetRequest> self =
        std::static_pointer_cast<AddressedSceneAssetRequest>(shared_from_this());
    unloadOperation_->AddCompleted([self](Engine::AsyncOperation& operation) { self->OnUnloadCompleted(operation); });
}

void AddressedSceneAssetRequest::OnLoadCompleted() {
    if (Handle->Status() != Engine::AsyncOperationStatus::Succeeded) {
        FinishFailed("Failed to load addressed scene");
        return;
    }
    Scene = Handle->Result();
    // A succeeded status is not enough: the scene itself must be valid and loaded before its root
    // objects are touched.
    if (!Scene.IsValid() || !Scene.isLoaded()) {
        FinishFailed("Failed to load addressed scene");
        return;
    }
    Status = RequestStatus::Done;
    // The new root is named after the loaded scene, not after SceneRef.
    FindRelevantSceneBitsAndParent(*this, Scene, Scene.name(), SceneRoot);
    if (TombStoned()) {
        Status = RequestStatus::InProgress;
        Type = RequestType::Unload;
        StartUnload();
        // StartUnload returns nothing, so failed_ shows whether it was refused. FinishFailed has
        // already raised completion in that case, and going on would raise it again.
        if (failed_) {
            return;
        }
    }
    RaiseComplete();
}

void AddressedSceneAssetRequest::OnUnloadCompleted(Engine::AsyncOperation& /*operation*/) {
    unloadOperation_.reset();
    // The handle is released only once the unload has finished, since the unload operation was
    // started from it.
    Engine::Assets::Release(Handle);
    Status = RequestStatus::Done;
    RaiseComplete();
}

}  // namespace Vesk::Stageflow
