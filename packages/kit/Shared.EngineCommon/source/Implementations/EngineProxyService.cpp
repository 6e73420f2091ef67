#include "Vesk/Shared/EngineCommon/Implementations/EngineProxyService.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

namespace {

// Raises the service's event with the proxy's time, when it has handlers.
Runtime::Delegate<void(float)> Forwarder(std::shared_ptr<Runtime::Event<float>> target) {
    return [target = std::move(target)](const float seconds) {
        if (!target->Empty()) {
            target->Invoke(seconds);
        }
    };
}

}  // namespace

EngineProxyService::EngineProxyService() : proxy_(Utils::BehaviourProxy::I()) {
    // Aliasing pointers: each forwarder keeps the whole Events block alive.
    proxy_->UpdateTicked.Add(Forwarder({events_, &events_->update}));
    proxy_->LateUpdateTicked.Add(Forwarder({events_, &events_->lateUpdate}));
    proxy_->FixedUpdateTicked.Add(Forwarder({events_, &events_->fixedUpdate}));
}

EngineProxyService::~EngineProxyService() {
    events_->update.Clear();
    events_->lateUpdate.Clear();
    events_->fixedUpdate.Clear();
}

Engine::GameObject* EngineProxyService::ProxyGameObject() const {
    return proxy_ ? &proxy_->gameObject() : nullptr;
}

}  // namespace Vesk::Shared::EngineCommon::Implementations
