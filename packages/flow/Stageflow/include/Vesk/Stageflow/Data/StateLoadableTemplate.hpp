#pragma once
// Loadables that instantiate an object template under the context's LoadedRoot: directly
// (StateLoadableTemplate, within Load) or from an asset address through the asset loader
// queue (StateLoadableAddressedTemplate). The logic is the first component of the
// instance itself that implements IStateLogic; the instance stays inactive until the
// state becomes Active.
//
// Given existing data (a scene object), both adopt it as their instance and report
// Loaded with its first logic at once, as the scene kinds do, so the state can go on.
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

#include <memory>
#include <optional>
#include <string>

#include "Vesk/Stageflow/Core/AssetRequest.hpp"
#include "Vesk/Stageflow/Data/StateLoadableDescription.hpp"

namespace Vesk::Stageflow {

class StateLoadableTemplateBase : public StateLoadableDescription {
public:
    AsyncLoadState State() const override { return loadState_; }
    StateLogicRef Logic() const override { return createdLogic_; }
    void Activate() override;
    void Deactivate() override;

    const Engine::Ref<Engine::GameObject>& CreatedObject() const noexcept { return createdObject_; }

protected:
    // The instance exists: its first IStateLogic component becomes the logic (the
    // callback hears of it), the instance is hidden and the load state is Loaded.
    void OnTemplateInstantiated();
    // Existing data that is a scene object becomes the instance; true when it was one.
    bool AdoptExistingData(const std::any& existingData, const LoadResultCallback& callback);

    Engine::Ref<Engine::GameObject> sceneRoot_;
    StateLogicRef createdLogic_;
    Engine::Ref<Engine::GameObject> createdObject_;
    AsyncLoadState loadState_ = AsyncLoadState::Unloaded;
    LoadResultCallback loadResultCallback_;
};

class StateLoadableTemplate final : public StateLoadableTemplateBase {
public:
    StateLoadableTemplate() = default;
    // The registered object template to instantiate (Engine::Templates).
    explicit StateLoadableTemplate(std::optional<std::string> templateToInstantiate);

    AsyncLoadState Load(StateMachineContext& context, IStateLogicInterface& logicInterface,
                        LoadResultCallback callback, const std::any& existingData) override;
    void Unload() override;
    std::unique_ptr<StateLoadableDescription> Clone() const override;
    bool CompletesWithinLoad() const override { return true; }
    std::string ToString() const override;

private:
    std::optional<std::string> templateToInstantiate_;
};

class StateLoadableAddressedTemplate final : public StateLoadableTemplateBase {
public:
    StateLoadableAddressedTemplate() = default;
    explicit StateLoadableAddressedTemplate(std::optional<std::string> templateAddress);

    AsyncLoadState Load(StateMachineContext& context, IStateLogicInterface& logicInterface,
                        LoadResultCallback callback, const std::any& existingData) override;
    void Unload() override;
    std::unique_ptr<StateLoadableDescription> Clone() const override;
    std::string ToString() const override;

    const std::shared_ptr<AddressedTemplateAssetRequest>& Request() const noexcept { return request_; }
    // The queue's completion: an unload ends Unloaded; a load adopts the instance (its
    // name without a trailing "(Clone)"); a failed load ends Error.
    void OnLoadComplete(AddressedTemplateAssetRequest& request);

private:
    std::shared_ptr<AddressedTemplateAssetRequest> MakeRequest(std::shared_ptr<AddressedTemplateAssetRequest> request);

    std::optional<std::string> templateAddress_;
    std::shared_ptr<AddressedTemplateAssetRequest> request_;
    // A queued request's handler reaches this loadable only while it lives.
    std::shared_ptr<StateLoadableAddressedTemplate*> lifetime_ = std::make_shared<StateLoadableAddressedTemplate*>(this);
};

// "Door(Clone)" -> "Door"; a name without the suffix is kept.
std::string StripCloneSuffix(const std::string& name);

}  // namespace Vesk::Stageflow
