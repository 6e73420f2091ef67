#pragma once
// ColorbombBoosterView: the three colour bombs (their templates differ in target count,
// delays, effects and sound). Fired, it picks one basic kind in play, claims its pieces
// (the tray's included) so no other booster takes them, sends a trail to each and then
// takes them out of play; the streak timer holds still meanwhile.
//
// The kind: among the kinds that are not goals, the one with the most targetable pieces
// (the first of equals); when every kind is a goal, a random one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Ref.hpp"
#include "Engine/Routine.hpp"
#include "Pemble/Tiles/Boosters/BoosterView.hpp"

namespace Pemble::Tiles {

class ColorbombBoosterView : public BoosterView {
public:
    // --- Authored on the template ---
    std::int32_t maxTargetAmount = 0;  // 0 or less: every piece of the kind
    float delayEffect = 0.5f;          // trail flight base; wait before the targets vanish
    float delayTrail = 1.0f;           // wait before the trails start
    float waitForVfx = 0.5f;           // wait after the targets vanish
    bool spawnVfx = false;             // the explosion-effect routine, else the timeline one
    std::string vfxSpawn;              // effect template with a timeline player
    std::string vfxTrail;              // missile template (ColorbombMissileView)
    std::optional<std::string> explodeSfx;

    // Stops the running effect routine first, then destroys the booster.
    void OnRemove() override;

    // The kind a colour bomb fired now would take, or None without basic pieces.
    Tag ChooseTag() const;

protected:
    void Fire() override;

private:
    void StartColorbomb();
    std::vector<Engine::Ref<PieceView>> DrawTargets(Tag tag) const;
    Engine::Routine TimelineRoutine(std::vector<Engine::Ref<PieceView>> targets);
    Engine::Routine ExplosionRoutine(std::vector<Engine::Ref<PieceView>> targets);
    std::vector<Engine::Ref<Engine::GameObject>> LaunchTrails(const std::vector<Engine::Ref<PieceView>>& targets,
                                                               const Engine::Vector3& from) const;
    void TakeTargets(const std::vector<Engine::Ref<PieceView>>& targets);
    static void DestroyTrails(std::vector<Engine::Ref<Engine::GameObject>>& trails);
    void Finish();

    Engine::Coroutine corDestroy_;
};

}  // namespace Pemble::Tiles
