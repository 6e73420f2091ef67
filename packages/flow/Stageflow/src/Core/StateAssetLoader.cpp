/*
 * Serves queued asset requests one at a time, in the order they were enqueued. EnqueueRequest
 * starts the front request at once when none is current; otherwise requests wait for Update, which
 * frees the slot once the current one is Done and starts the next one on a later call. The single
 * instance is a component created on its own object at first use.
 */
#include "Vesk/Stageflow/Core/StateAssetLoader.hpp"

#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

namespace Vesk::Stageflow {

namespace {
Engine::Ref<StateAssetLoader>& TheInstance() {
    static Engine::Ref<StateAssetLoader> instance;
    return instance;
}
}  // namespace

StateAssetLoader& StateAssetLoader::Instance() {
    Engine::Ref<StateAssetLoader>& instance = TheInstance();
    if (!instance) {
        instance = Engine::Ref<StateAssetLoader>(Engine::GameObject::Create("StateAssetLoader").AddComponent<StateAssetLoader>());
    }
    return *instance;
}

void StateAssetLoader::EnqueueRequest(std::shared_ptr<AssetRequest> request) {
    pendingRequests_.push_back(std::move(request));
    if (!currentRequest_) {
        DoNextRequest();
    }
}

void StateAssetLoader::DoNextRequest() {
    if (pendingRequests_.empty()) {
        return;
    }
    // Filled before DoRequest runs, so a request enqueued from inside that call joins the queue
    // instead of starting a nested one.
    currentRequest_ = std::move(pendingRequests_.front());
    pendingRequests_.pop_front();
    // Kept alive for the call: a request that completes inside DoRequest may be dropped by
    // its creator's handler.
    const std::shared_ptr<AssetRequest> request = currentRequest_;
    request->DoRequest();
}

void StateAssetLoader::Update() {
    if (!currentRequest_) {
        DoNextRequest();
    }
    if (currentRequest_ && currentRequest_->Status == AssetRequest::RequestStatus::Done) {
        currentRequest_.reset();
    }
}

}  // namespace Vesk::Stageflow
