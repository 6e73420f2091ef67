/*
 * Holds either a direct pointer to a description or an address to load it by, and offers the same
 * asynchronous interface for both. The constructor used fixes the kind. Load returns a handle
 * either way and puts the description into the shared cell loaded_, at once for a direct reference
 * and on successful completion for an addressed one.
 */
#include "Vesk/Stageflow/Data/StateDescriptionReference.hpp"

#include "Vesk/Stageflow/Data/StateDescription.hpp"

namespace Vesk::Stageflow {

StateDescriptionReference::StateDescriptionReference(std::shared_ptr<StateDescription> description)
    : stateDescription_(std::move(description)) {}

StateDescriptionReference::StateDescriptionReference(StateDescriptionAssetAddress address)
    : addressed_(true), stateDescriptionAddress_(std::move(address)) {}

bool StateDescriptionReference::IsValid() const noexcept {
    if (addressed_) {
        return stateDescriptionAddress_ && stateDescriptionAddress_->RuntimeKeyIsValid();
    }
    return stateDescription_ != nullptr;
}

std::shared_ptr<StateDescriptionReference::LoadHandle> StateDescriptionReference::Load() {
    if (!addressed_) {
        *loaded_ = stateDescription_;
        auto handle = std::make_shared<LoadHandle>();
        handle->Succeed(stateDescription_);
        return handle;
    }
    const std::string address = stateDescriptionAddress_ ? stateDescriptionAddress_->AssetGuid() : std::string();
    handle_ = Engine::Assets::LoadAssetAsync<StateDescription>(address);
    // The captures are weak because a handle whose callback owned it would keep itself alive. If
    // the cell is gone by the time the load completes, the result is dropped.
    handle_->AddCompleted([loaded = std::weak_ptr(loaded_), handle = std::weak_ptr(handle_)](Engine::AsyncOperation&) {
        const auto cell = loaded.lock();
        const auto done = handle.lock();
        if (cell && done && done->Status() == Engine::AsyncOperationStatus::Succeeded) {
            *cell = done->Result();
        }
    });
    return handle_;
}

void StateDescriptionReference::Release() {
    // A direct reference was not loaded through the asset system and so has nothing to give back;
    // the same goes for a load that is unfinished or failed.
    if (addressed_ && handle_ && handle_->Status() == Engine::AsyncOperationStatus::Succeeded) {
        Engine::Assets::Release(handle_);
    }
}

}  // namespace Vesk::Stageflow
