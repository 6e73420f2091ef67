#pragma once
// The asset loader queue: serves the loadables' engine requests one at a time, in the
// order received. EnqueueRequest starts a request at once when none is being served;
// otherwise the per-frame step starts the next one in the frame after it finds the
// current one Done (at most one start per frame). Tombstoned requests are served too.
//
//   auto request = std::make_shared<SceneAssetRequest>("Scenes/Level", AssetRequest::RequestType::Load);
//   request->OnComplete += handler;
//   StateAssetLoader::Instance().EnqueueRequest(request);
#include <Engine/Behaviour.hpp>

#include <deque>
#include <memory>

#include "Vesk/Stageflow/Core/AssetRequest.hpp"

namespace Vesk::Stageflow {

class StateAssetLoader final : public Engine::Behaviour {
public:
    // The single instance; when there is none, or the engine destroyed it, a new one on a
    // new object named "StateAssetLoader" (not kept across scene loads).
    static StateAssetLoader& Instance();

    void EnqueueRequest(std::shared_ptr<AssetRequest> request);
    void DoNextRequest();

    const std::shared_ptr<AssetRequest>& CurrentRequest() const noexcept { return currentRequest_; }
    std::size_t PendingCount() const noexcept { return pendingRequests_.size(); }

    void Update() override;

private:
    std::deque<std::shared_ptr<AssetRequest>> pendingRequests_;
    std::shared_ptr<AssetRequest> currentRequest_;
};

}  // namespace Vesk::Stageflow
