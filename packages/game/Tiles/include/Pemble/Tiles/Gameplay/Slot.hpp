#pragma once
// Slot: one place of the tray. It holds at most one piece view, flies a piece into place
// (one unit above the slot along the slot's up axis, turned to (-90, -90, -90) and scaled
// to 0.7), plays its arrival animation and placement sound once the piece is there, and
// shows the warning effect when the tray is about to fill.
//
// A slot is empty when it holds no view or when the view it holds has been destroyed.
#include <cstdint>

#include "Engine/Animation.hpp"
#include "Engine/Behaviour.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Tiles/Util/ServiceRef.hpp"
#include "Pemble/Tiles/View/PieceView.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace Pemble::Tiles {

class Slot : public Engine::Behaviour {
public:
    static constexpr float CollectedPieceScale = 0.7f;
    // The one placement sound id that plays nothing.
    static constexpr std::int32_t SilentPlacementSound = 1;

    // --- Authored in the scene ---
    Engine::Ref<Engine::Animation> addAnim;       // played when a piece has arrived
    Engine::Ref<Engine::ParticleSystem> warnVfx;  // the tray-almost-full warning
    std::int32_t placementSound = 0;              // an audio event id

    // Given by the board.
    void SetAudioService(Vaula::IVaulaAudioService* audioService) { audioService_ = audioService; }

    bool IsEmpty() const noexcept { return !pieceView_; }
    bool IsFull() const noexcept { return !IsEmpty(); }
    bool TryGetPieceView(PieceView*& view) const noexcept;
    PieceView* GetPieceView() const noexcept { return pieceView_.Get(); }

    // Holds the view, collects it (kinematic, collider off) and flies it in over
    // `duration` seconds; the arrival animation and placement sound follow.
    void Add(PieceView& view, float duration);
    // Forgets the piece.
    void Remove() noexcept { pieceView_.Reset(); }
    void PlayWarnVfx(bool play);

    // Where a piece in this slot sits, and how it is turned.
    Engine::Vector3 PiecePosition() const;
    static Engine::Quaternion PieceRotation();

private:
    Engine::Routine ArrivalRoutine(float duration);

    Engine::Ref<PieceView> pieceView_;
    ServiceRef<Vaula::IVaulaAudioService> audioService_;
};

}  // namespace Pemble::Tiles
