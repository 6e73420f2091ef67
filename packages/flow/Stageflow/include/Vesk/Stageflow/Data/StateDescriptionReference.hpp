#pragma once
// A child entry's reference to the description its state is built from: either the
// description itself (direct form) or an asset address loaded through the engine's
// addressed assets (addressed form).
#include <Engine/Resources.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Vesk::Stageflow {

class StateDescription;

// The address of a StateDescription asset, made from the asset's GUID text.
class StateDescriptionAssetAddress {
public:
    StateDescriptionAssetAddress() = default;
    explicit StateDescriptionAssetAddress(std::string guidText) : guid_(std::move(guidText)) {}

    const std::string& AssetGuid() const noexcept { return guid_; }
    // The run-time key is valid when the address names something at all.
    bool RuntimeKeyIsValid() const noexcept { return !guid_.empty(); }

private:
    std::string guid_;
};

class StateDescriptionReference {
public:
    using LoadHandle = Engine::AssetHandle<std::shared_ptr<StateDescription>>;

    StateDescriptionReference() = default;
    // Direct form.
    explicit StateDescriptionReference(std::shared_ptr<StateDescription> description);
    // Addressed form.
    explicit StateDescriptionReference(StateDescriptionAssetAddress address);

    bool Addressed() const noexcept { return addressed_; }
    const std::shared_ptr<StateDescription>& GetStateDescription() const noexcept { return stateDescription_; }
    const std::optional<StateDescriptionAssetAddress>& StateDescriptionAddress() const noexcept {
        return stateDescriptionAddress_;
    }
    const std::shared_ptr<StateDescription>& LoadedStateDescription() const noexcept { return *loaded_; }

    // Addressed: whether the address's key is valid; direct: whether a description is set.
    bool IsValid() const noexcept;
    // Direct: LoadedStateDescription is set at once and the handle has already completed
    // with the description. Addressed: the engine's load of the asset at the address; on
    // success LoadedStateDescription becomes its result (a failure leaves it as it was).
    std::shared_ptr<LoadHandle> Load();
    // Addressed: gives a loaded asset back to the engine; otherwise nothing.
    // LoadedStateDescription is kept.
    void Release();

private:
    bool addressed_ = false;
    std::shared_ptr<StateDescription> stateDescription_;
    std::optional<StateDescriptionAssetAddress> stateDescriptionAddress_;
    // Shared with the completion of an addressed load, which may finish after this
    // reference was copied or moved.
    std::shared_ptr<std::shared_ptr<StateDescription>> loaded_ = std::make_shared<std::shared_ptr<StateDescription>>();
    std::shared_ptr<LoadHandle> handle_;
};

}  // namespace Vesk::Stageflow
