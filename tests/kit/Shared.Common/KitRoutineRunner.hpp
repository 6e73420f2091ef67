#pragma once
// A routine runner for the kit's tests over the real engine: routines run on a
// behaviour of a scene object and advance as the test steps frames.
#include <Engine/Behaviour.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>
#include <Engine/Routine.hpp>

#include <any>
#include <memory>

#include "Vesk/Shared/Common/Async/ICoroutineRunner.hpp"

namespace KitTest {

constexpr float Dt = 1.0f / 60.0f;

class RoutineHost final : public Engine::Behaviour {};

class KitRoutineRunner final : public Vesk::Shared::Common::ICoroutineRunner {
public:
    KitRoutineRunner() : host_(Engine::GameObject::Create("KitRoutineRunner").AddComponent<RoutineHost>()) {}

    Vesk::Shared::Common::CoroutineHandle StartCoroutine(std::shared_ptr<Engine::IEnumerator> routine) override {
        ++started_;
        return {weak_from_this(), std::any(host_->StartCoroutine(std::move(routine)))};
    }
    void StopCoroutine(const std::any& context) override {
        ++stopped_;
        host_->StopCoroutine(std::any_cast<Engine::Coroutine>(context));
    }

    int Started() const { return started_; }
    int Stopped() const { return stopped_; }

private:
    Engine::Ref<RoutineHost> host_;
    int started_ = 0;
    int stopped_ = 0;
};

}  // namespace KitTest
