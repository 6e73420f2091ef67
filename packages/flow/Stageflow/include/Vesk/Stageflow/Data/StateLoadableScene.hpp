#pragma once
// Loadables that load a scene additively through the asset loader queue, by its path
// (StateLoadableScene) or by asset address (StateLoadableAddressedScene). The scene's
// root objects end under one hidden root object; the logic is the first enabled
// StateLogicBehaviour under it. Activate shows the root (and, when asked, makes the scene
// the active one); Deactivate hides it again.
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

#include <memory>
#include <optional>
#include <string>

#include "Vesk/Stageflow/Core/AssetRequest.hpp"
#include "Vesk/Stageflow/Data/StateLoadableDescription.hpp"

namespace Vesk::Stageflow {

class StateLoadableSceneBase : public StateLoadableDescription {
public:
    // Adopts scene-object existing data, or keeps the callback and queues the load request.
    AsyncLoadState Load(StateMachineContext& context, IStateLogicInterface& logicInterface,
                        LoadResultCallback callback, const std::any& existingData) override;
    AsyncLoadState State() const override { return loadState_; }
    StateLogicRef Logic() const override { return createdLogic_; }
    void Activate() override;
    void Deactivate() override;

    const Engine::Ref<Engine::GameObject>& SceneRoot() const noexcept { return sceneRoot_; }
    bool SceneActiveOnEnter() const noexcept { return sceneActiveOnEnter_; }

protected:
    explicit StateLoadableSceneBase(const bool sceneActiveOnEnter) : sceneActiveOnEnter_(sceneActiveOnEnter) {}
    // Queues the request that loads this scene.
    virtual void EnqueueLoad() = 0;
    // Existing data that is a scene object: Loaded at once with its first enabled logic.
    bool AdoptExistingData(const std::any& existingData, const LoadResultCallback& callback);
    // The common end of a completed request: an unload ends Unloaded, a load adopts the
    // scene root and its logic (Loaded), a failed load ends Error.
    void Complete(AssetRequest& request, const Engine::Ref<Engine::GameObject>& root, const std::string& scenePath);

    Engine::Ref<Engine::GameObject> sceneRoot_;
    StateLogicRef createdLogic_;
    AsyncLoadState loadState_ = AsyncLoadState::Unloaded;
    LoadResultCallback loadResultCallback_;
    std::string scenePath_;
    bool sceneActiveOnEnter_ = false;
};

class StateLoadableScene final : public StateLoadableSceneBase {
public:
    explicit StateLoadableScene(std::optional<std::string> sceneName = std::nullopt, bool sceneActiveOnEnter = false);

    void Unload() override;
    std::unique_ptr<StateLoadableDescription> Clone() const override;
    std::string ToString() const override;

    const std::shared_ptr<SceneAssetRequest>& Request() const noexcept { return request_; }
    void OnLoadComplete(SceneAssetRequest& request);

private:
    void EnqueueLoad() override;

    std::optional<std::string> sceneName_;
    std::shared_ptr<SceneAssetRequest> request_;
    std::shared_ptr<StateLoadableScene*> lifetime_ = std::make_shared<StateLoadableScene*>(this);
};

class StateLoadableAddressedScene final : public StateLoadableSceneBase {
public:
    explicit StateLoadableAddressedScene(std::optional<std::string> sceneReference = std::nullopt,
                                         bool sceneActiveOnEnter = false);

    const std::optional<std::string>& SceneReference() const noexcept { return sceneReference_; }
    void SetSceneReference(std::optional<std::string> reference) { sceneReference_ = std::move(reference); }

    void Unload() override;
    std::unique_ptr<StateLoadableDescription> Clone() const override;
    std::string ToString() const override;

    const std::shared_ptr<AddressedSceneAssetRequest>& Request() const noexcept { return request_; }
    void OnLoadComplete(AddressedSceneAssetRequest& request);

private:
    void EnqueueLoad() override;

    std::optional<std::string> sceneReference_;
    std::shared_ptr<AddressedSceneAssetRequest> request_;
    AddressedSceneAssetRequest::SceneHandle handle_;
    std::shared_ptr<StateLoadableAddressedScene*> lifetime_ = std::make_shared<StateLoadableAddressedScene*>(this);
};

}  // namespace Vesk::Stageflow
