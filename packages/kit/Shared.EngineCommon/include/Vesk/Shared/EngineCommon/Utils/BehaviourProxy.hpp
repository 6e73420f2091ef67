#pragma once
// One persistent component, made on first use, that turns the engine's per-frame,
// after-update and physics-step callbacks into three tick events carrying the elapsed
// seconds, and on which the kit starts engine routines.
//
// Handlers added during a tick are first called at the next one; a handler removed
// meanwhile is still called by the running one (the events dispatch over a snapshot).
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Runtime/Event.hpp>

namespace Vesk::Shared::EngineCommon::Utils {

class BehaviourProxy final : public Engine::Behaviour {
public:
    // The proxy; creates "BehaviourProxy" (kept across scene loads) when there is none
    // or the last one was destroyed.
    static BehaviourProxy& I();
    // Forgets the proxy (tests; the engine's Reset destroys its object).
    static void ResetForTests();

    Runtime::Event<float> UpdateTicked;
    Runtime::Event<float> LateUpdateTicked;
    Runtime::Event<float> FixedUpdateTicked;

    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    static Engine::Ref<BehaviourProxy>& Instance();
};

}  // namespace Vesk::Shared::EngineCommon::Utils
