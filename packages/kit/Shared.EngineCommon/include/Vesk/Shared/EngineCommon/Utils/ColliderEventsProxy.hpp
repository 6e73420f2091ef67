#pragma once
// Forwards the trigger contacts of the box collider on the same object to plain
// callbacks, for code that is no component. The object must carry a BoxCollider: one
// is added with the proxy when it is missing.
#include <Engine/Behaviour.hpp>
#include <Engine/BoxCollider.hpp>
#include <Engine/Ref.hpp>

#include <functional>

namespace Vesk::Shared::EngineCommon::Utils {

class ColliderEventsProxy final : public Engine::Behaviour {
public:
    using Callback = std::function<void(Engine::Collider& other)>;

    Callback OnTriggerEnterCallback;
    Callback OnTriggerStayCallback;
    Callback OnTriggerExitCallback;

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // The box collider on the same object, looked up again once the last one was destroyed.
    Engine::BoxCollider* GetCollider();

private:
    Engine::Ref<Engine::BoxCollider> myCollider_;
};

}  // namespace Vesk::Shared::EngineCommon::Utils
