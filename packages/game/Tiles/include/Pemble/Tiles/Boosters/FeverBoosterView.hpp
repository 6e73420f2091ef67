#pragma once
// FeverBoosterView: fever mode. Fired, it stays where it lies (kinematic, no collider)
// with its overlay over the screen, and for `feverTime` seconds the game system hands it
// every basic piece the player releases a finger on instead of sending it to the tray.
// Each such tap runs a collect routine: the tapped piece and up to feverMatchSize - 1
// more of its kind (the tray's included) are claimed, trails fly to them, and they are
// taken out of play. Claimed pieces are never taken by a second tap or another booster.
//
// When fever mode ends the game system calls MarkForRemove: the booster goes at once, or
// when its last running collect routine has finished.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Engine/Camera.hpp"
#include "Engine/Ref.hpp"
#include "Engine/Routine.hpp"
#include "Pemble/Tiles/Boosters/BoosterView.hpp"
#include "Pemble/Tiles/View/IFeverView.hpp"

namespace Pemble::Tiles {

class FeverBoosterView : public BoosterView, public IFeverView {
public:
    struct Vfx {
        std::string trailTemplate;  // missile template
        float duration = 0.0f;      // trail flight base; wait before the pieces vanish
        float trailDuration = 0.0f; // wait before the trails are destroyed
    };

    // --- Authored on the template ---
    float feverTime = 5.0f;
    std::int32_t feverMatchSize = 3;
    Vfx feverVfx;
    std::string overlayTemplate;  // holds a canvas

    // The UI camera the overlay's canvas renders with.
    void Inject(Engine::Camera* uiCamera) { uiCamera_ = uiCamera; }

    // IFeverView
    void FeverCollect(PieceView& piece) override;
    void MarkForRemove() override;

    // Also takes the overlay away.
    void OnRemove() override;

    std::size_t RunningCollects() const noexcept { return feverCollectRoutines_.size(); }
    bool RemoveOnDone() const noexcept { return removeOnDone_; }
    Engine::GameObject* Overlay() const noexcept { return overlay_.Get(); }

protected:
    void Fire() override;

private:
    Engine::Routine CollectRoutine(Engine::Ref<PieceView> tapped);
    void ShowOverlay();

    std::deque<Engine::Coroutine> feverCollectRoutines_;
    bool removeOnDone_ = false;
    Engine::Ref<Engine::Camera> uiCamera_;
    Engine::Ref<Engine::GameObject> overlay_;
};

}  // namespace Pemble::Tiles
