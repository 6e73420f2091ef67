#pragma once
// BoosterView: the base of the booster views. A booster lies in the pile like any piece;
// releasing a finger on it (or a bomb's blast reaching it) calls OnCollect, which fires
// it. Every booster fires once: Fire() answers false for the second call, so a booster
// reached by two blasts, or tapped while a blast fires it, does its work once.
//
// A booster shows that it is one: once its model is set up it gets its kind's badge (a
// level ring around it with rising sparks, PieceLooks), which no basic piece has.
#include "Engine/Behaviour.hpp"
#include "Pemble/Tiles/View/ISelectableView.hpp"
#include "Pemble/Tiles/View/PieceView.hpp"

namespace Pemble::Tiles {

class BoosterView : public PieceView, public ISelectableView {
public:
    static constexpr float SelectScale = 1.1f;

    // Outline on and enlarged; back to normal.
    void OnSelect() override;
    void OnDeselect() override;
    // Fires the booster, once.
    void OnCollect() final;
    // Destroys the booster's scene object.
    void OnRemove() override;
    // Adds the kind's badge under the view (once: a model set up again keeps it).
    void SetupAnim() override;
    Engine::GameObject* badge() const noexcept { return badge_.Get(); }

protected:
    // The booster's own effect; runs at most once per booster.
    virtual void Fire() = 0;
    // Physics lets go of the booster and neither casts nor blasts find it any more.
    void FreezeInPlace();
    // The named audio event, when the audio service is there and the name is set.
    void TriggerNamed(const std::optional<std::string>& name) const;
    void TriggerNumbered(int id) const;

private:
    Engine::Ref<Engine::GameObject> badge_;
};

// The badge's ring stays level whichever way its booster lies, so the camera above sees
// it as a ring around the piece, never edge-on.
class BoosterBadge : public Engine::Behaviour {
public:
    void LateUpdate() override;
};

}  // namespace Pemble::Tiles
