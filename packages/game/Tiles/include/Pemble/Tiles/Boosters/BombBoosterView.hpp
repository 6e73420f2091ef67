#pragma once
// BombBoosterView: the bomb. Its blast takes the non-goal pieces near its centre out of
// play, pushes every piece in reach away and upward, and fires the boosters in reach at
// once (a chain). The bomb turns kinematic and drops its collider first, so it does not
// find itself and a bomb it fires does not find it again.
//
// A piece is taken once: pieces already out of play (taken by an earlier blast of the
// chain) and pieces a running colour bomb or fever tap has claimed are not removed.
#include <cstdint>
#include <string>

#include "Engine/AnimationCurve.hpp"
#include "Engine/LayerMask.hpp"
#include "Pemble/Tiles/Boosters/BoosterView.hpp"

namespace Pemble::Tiles {

class BombBoosterView : public BoosterView {
public:
    // The blast never sees more colliders than this.
    static constexpr int OverlapBufferSize = 100;

    // --- Authored on the template ---
    std::int32_t maxTargetAmount = 0;  // at most this many pieces removed; 0 = no limit
    float junkRadius = 1.0f;           // pieces whose centre is this close are removed
    float forceRadius = 1.0f;          // blast radius; where the push curve ends
    float forceMultiplier = 2.0f;
    // Push strength by closeness: 1 at the centre, 0 at forceRadius.
    Engine::AnimationCurve forceCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    Engine::LayerMask layerMask = Engine::LayerMask::AllLayers;
    std::string vfxTrigger;  // effect template shown where the bomb goes off

    // How many pieces the last blast removed.
    int RemovedByLastBlast() const noexcept { return removed_; }

protected:
    void Fire() override;

private:
    void Push(PieceView& piece, const Engine::Vector3& centre) const;
    int removed_ = 0;
};

}  // namespace Pemble::Tiles
