#pragma once
// ColorbombMissileView: the trail that a colour bomb or a fever tap sends to a target.
// Once given a target it flies there in a straight line, each frame; its life timer runs
// down only while it flies, and it removes itself when that runs out. A missile that has
// arrived waits where it is until the routine that launched it destroys it.
#include <limits>

#include "Engine/Math.hpp"
#include "Valdry/ActorView.hpp"

namespace Pemble::Tiles {

class ColorbombMissileView : public Valdry::ActorView {
public:
    // A target equal to the current position (within 1e-5) changes nothing; otherwise the
    // flight starts from where the missile is now.
    void SetMoveTo(const Engine::Vector3& position, float duration);
    void SetLifeTime(float seconds) noexcept { lifetimer_ = seconds; }

    void Update() override;

    void Setup() override {}
    void Activate(const Valdry::IViewEvent&) override {}
    void UpdateView() override {}

    float moveDuration() const noexcept { return moveDuration_; }
    float moveTimer() const noexcept { return moveTimer_; }
    float lifetimer() const noexcept { return lifetimer_; }
    const Engine::Vector3& movePosTo() const noexcept { return movePosTo_; }

private:
    static constexpr float Never = std::numeric_limits<float>::max();

    Engine::Vector3 movePosFrom_{0.0f};
    Engine::Vector3 movePosTo_{0.0f};
    float moveDuration_ = -Never;
    float moveTimer_ = Never;
    float lifetimer_ = Never;
};

}  // namespace Pemble::Tiles
