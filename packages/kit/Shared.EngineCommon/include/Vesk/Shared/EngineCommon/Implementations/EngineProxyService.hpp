#pragma once
// IEngineProxy over the update proxy: its three events forward every tick of
// BehaviourProxy::I(), taken (and created if needed) at construction.
//
// The forwarders stay on the proxy for its whole life; they hold the service's events
// (not the service), and a destroyed service drops its handlers, so nothing added to it
// is called once it is gone. Once the proxy's object is destroyed the service receives
// no more ticks.
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>
#include <Runtime/Event.hpp>

#include <memory>

#include "Vesk/Shared/EngineCommon/IEngineProxy.hpp"
#include "Vesk/Shared/EngineCommon/Utils/BehaviourProxy.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

class EngineProxyService : public IEngineProxy {
public:
    EngineProxyService();
    ~EngineProxyService() override;
    EngineProxyService(const EngineProxyService&) = delete;
    EngineProxyService& operator=(const EngineProxyService&) = delete;

    // The proxy taken at construction; reads as absent once it was destroyed.
    const Engine::Ref<Utils::BehaviourProxy>& Proxy() const noexcept { return proxy_; }
    // The proxy's scene object, or nullptr once it was destroyed.
    Engine::GameObject* ProxyGameObject() const;

    void AddUpdateTicked(const TickHandler& handler) override { events_->update.Add(handler); }
    void RemoveUpdateTicked(const TickHandler& handler) override { events_->update.Remove(handler); }
    void AddLateUpdateTicked(const TickHandler& handler) override { events_->lateUpdate.Add(handler); }
    void RemoveLateUpdateTicked(const TickHandler& handler) override { events_->lateUpdate.Remove(handler); }
    void AddFixedUpdateTicked(const TickHandler& handler) override { events_->fixedUpdate.Add(handler); }
    void RemoveFixedUpdateTicked(const TickHandler& handler) override { events_->fixedUpdate.Remove(handler); }

private:
    struct Events {
        Runtime::Event<float> update;
        Runtime::Event<float> lateUpdate;
        Runtime::Event<float> fixedUpdate;
    };

    std::shared_ptr<Events> events_ = std::make_shared<Events>();
    Engine::Ref<Utils::BehaviourProxy> proxy_;
};

}  // namespace Vesk::Shared::EngineCommon::Implementations
