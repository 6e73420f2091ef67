#pragma once
// One engine operation of the asset loader queue (StateAssetLoader): a scene loaded or
// unloaded by name, a scene loaded or unloaded by asset address, or an object template
// instantiated or released by asset address. The creator constructs a request, attaches
// its handler to OnComplete and hands it to StateAssetLoader::EnqueueRequest; the queue
// calls DoRequest and serves one request at a time until it reads Done.
//
// A request ends Done even when its engine operation fails: Failed() then tells the
// creator, and the queue moves on to the next request.
//
// Tombstoning: a creator that no longer wants the result calls TombStone. The request is
// still served and still raises OnComplete; a tombstoned scene load unloads its scene
// again right after loading it, and a tombstoned template load releases its instance.
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>
#include <Engine/Resources.hpp>
#include <Engine/Scene.hpp>
#include <Engine/Transform.hpp>
#include <Runtime/Delegate.hpp>
#include <Runtime/EnumTraits.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "Vesk/Stageflow/Core/IStateLogic.hpp"

namespace Vesk::Stageflow {

class StateAssetLoader;

class AssetRequest : public std::enable_shared_from_this<AssetRequest> {
public:
    enum class RequestType : std::int32_t { Load = 0, Unload = 1 };
    enum class RequestStatus : std::int32_t { Awaiting = 0, InProgress = 1, Done = 2 };

    explicit AssetRequest(RequestType type);
    virtual ~AssetRequest() = default;
    AssetRequest(const AssetRequest&) = delete;
    AssetRequest& operator=(const AssetRequest&) = delete;

    void TombStone() noexcept { tombStoned_ = true; }
    bool TombStoned() const noexcept { return tombStoned_; }
    // Starts the engine operation; an unknown type throws ArgumentOutOfRangeException.
    virtual void DoRequest() = 0;

    RequestStatus Status = RequestStatus::Awaiting;
    RequestType Type;
    StateLogicRef LoadedLogic;

    // The engine operation failed; the request is Done all the same.
    bool Failed() const noexcept { return failed_; }

protected:
    // Ends a request whose engine operation failed: the error line, Done, OnComplete.
    void FinishFailed(const std::string& message);
    virtual void RaiseComplete() = 0;
    bool failed_ = false;

private:
    Engine::Ref<StateAssetLoader> owner_;
    bool tombStoned_ = false;
};

// Finishes a loaded scene: a new root object named rootName in the scene, every other
// root object moved under it (unless tombstoned), the first enabled StateLogicBehaviour
// under it as the logic, the root hidden and the earlier active scene restored.
void FindRelevantSceneBitsAndParent(AssetRequest& request, const Engine::Scene& scene, const std::string& rootName,
                                    Engine::Ref<Engine::GameObject>& sceneRoot);

class SceneAssetRequest final : public AssetRequest {
public:
    SceneAssetRequest(std::string sceneName, RequestType type);
    void DoRequest() override;

    std::string SceneName;
    Engine::Ref<Engine::GameObject> SceneRoot;
    Engine::Scene Scene;
    Runtime::Event<SceneAssetRequest&> OnComplete;

private:
    void RaiseComplete() override { OnComplete.Invoke(*this); }
    void OnLoadCompleted();
    void OnUnloadCompleted();
    std::shared_ptr<Engine::AsyncOperation> operation_;
};

class AddressedTemplateAssetRequest final : public AssetRequest {
public:
    // A load of the template at the address, instantiated under the parent.
    AddressedTemplateAssetRequest(std::string templateAddress, Engine::Ref<Engine::Transform> parentTransform);
    // An unload (release) of an instance.
    explicit AddressedTemplateAssetRequest(Engine::Ref<Engine::GameObject> instance);
    void DoRequest() override;

    std::string TemplateAddress;
    Engine::Ref<Engine::GameObject> TemplateInstance;
    Runtime::Event<AddressedTemplateAssetRequest&> OnComplete;

private:
    void RaiseComplete() override { OnComplete.Invoke(*this); }
    void OnLoadCompleted();
    Engine::Ref<Engine::Transform> parentTransform_;
    std::shared_ptr<Engine::AssetHandle<Engine::Ref<Engine::GameObject>>> operation_;
};

class AddressedSceneAssetRequest final : public AssetRequest {
public:
    using SceneHandle = std::shared_ptr<Engine::AssetHandle<Engine::Scene>>;
    // A load of the scene at the address.
    explicit AddressedSceneAssetRequest(std::string sceneRef);
    // An unload of a loaded scene through its handle.
    explicit AddressedSceneAssetRequest(SceneHandle handle);
    void DoRequest() override;

    std::string SceneRef;
    Engine::Ref<Engine::GameObject> SceneRoot;
    SceneHandle Handle;
    Engine::Scene Scene;
    Runtime::Event<AddressedSceneAssetRequest&> OnComplete;

private:
    void RaiseComplete() override { OnComplete.Invoke(*this); }
    void OnLoadCompleted();
    void StartUnload();
    void OnUnloadCompleted(Engine::AsyncOperation& operation);
    std::shared_ptr<Engine::AsyncOperation> unloadOperation_;
};

}  // namespace Vesk::Stageflow

RUNTIME_ENUM_NAMES(Vesk::Stageflow::AssetRequest::RequestType, {Vesk::Stageflow::AssetRequest::RequestType::Load, "Load"},
                   {Vesk::Stageflow::AssetRequest::RequestType::Unload, "Unload"});
RUNTIME_ENUM_NAMES(Vesk::Stageflow::AssetRequest::RequestStatus,
                   {Vesk::Stageflow::AssetRequest::RequestStatus::Awaiting, "Awaiting"},
                   {Vesk::Stageflow::AssetRequest::RequestStatus::InProgress, "InProgress"},
                   {Vesk::Stageflow::AssetRequest::RequestStatus::Done, "Done"});
