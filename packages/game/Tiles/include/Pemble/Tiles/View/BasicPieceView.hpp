#pragma once
// BasicPieceView: the view of an ordinary piece. In the pile physics moves it; once the
// tray collects it, it is kinematic and three fixed motion channels (position, rotation,
// scale) move it toward their targets in every physics step, without allocating. A
// matched piece flies to the middle piece of its run and is destroyed when it arrives.
//
// Each channel applies the value for its current timer, then advances the timer; a
// channel that has run out is not snapped to its target.
#include <limits>
#include <string>
#include <vector>

#include "Engine/Animation.hpp"
#include "Engine/Math.hpp"
#include "Pemble/Tiles/View/ISelectableView.hpp"
#include "Pemble/Tiles/View/PieceView.hpp"

namespace Pemble::Tiles {

class BasicPieceView : public PieceView, public ISelectableView {
public:
    static constexpr float SelectScale = 1.1f;

    // --- Authored: effect templates (removal from the pile; a match in the tray) ---
    std::string vfxDeathPile;
    std::string vfxDeathBoard;

    // ISelectableView
    void OnSelect() override;
    void OnDeselect() override;
    // Kinematic, collider off: the piece neither falls nor can be hit by the touch ray.
    void OnCollect() override;

    // Start a channel toward a target; a target equal to the current value (within the
    // thresholds) leaves the running channel untouched.
    void SetMoveTo(const Engine::Vector3& position, float duration);
    void SetRotateTo(const Engine::Quaternion& rotation, float duration);
    void SetScaleTo(const Engine::Vector3& scale, float duration);
    // Flies to `position` with the last move duration, then is destroyed.
    void MatchAndRemove(const Engine::Vector3& position);
    void PlayMatchVfx();
    // Death effect, then destroyed.
    void OnRemove() override;
    void SetupAnim() override;
    // Destroyed without effect.
    void MatchRemove();

    void FixedUpdate() override;

    // --- State, for the tray and tests ---
    float moveDuration() const noexcept { return moveDuration_; }
    float moveTimer() const noexcept { return moveTimer_; }
    float rotateDuration() const noexcept { return rotateDuration_; }
    float rotateTimer() const noexcept { return rotateTimer_; }
    float scaleDuration() const noexcept { return scaleDuration_; }
    float scaleTimer() const noexcept { return scaleTimer_; }
    const Engine::Vector3& movePosTo() const noexcept { return movePosTo_; }
    bool removeOnMoveDone() const noexcept { return removeOnMoveDone_; }
    std::size_t moveDoneAnimCount() const noexcept { return moveDoneAnims_.size(); }

private:
    void StepPosition(float step);
    void StepRotation(float step);
    void StepScale(float step);
    void SpawnEffect(const std::string& templateName) const;

    static constexpr float Never = std::numeric_limits<float>::max();

    Engine::Vector3 movePosFrom_{0.0f};
    Engine::Vector3 movePosTo_{0.0f};
    float moveDuration_ = 0.0f;
    float moveTimer_ = Never;
    Engine::Quaternion rotateFrom_ = Engine::Math::Identity();
    Engine::Quaternion rotateTo_ = Engine::Math::Identity();
    float rotateDuration_ = 0.0f;
    float rotateTimer_ = Never;
    Engine::Vector3 scaleFrom_{1.0f};
    Engine::Vector3 scaleTo_{1.0f};
    float scaleDuration_ = 0.0f;
    float scaleTimer_ = Never;
    bool removeOnMoveDone_ = false;
    std::vector<Engine::Ref<Engine::Animation>> moveDoneAnims_;
};

}  // namespace Pemble::Tiles
