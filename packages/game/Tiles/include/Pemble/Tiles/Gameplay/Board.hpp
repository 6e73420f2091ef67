#pragma once
// Board: the tray of slots. It keeps the pieces grouped by kind (a new piece goes right
// after the run of its kind, or into the first empty slot), removes a run of three of a
// kind 0.21 s after the piece that made it was added, closes the gaps and reports when
// the tray is full (last slot taken and no run of three to clear).
//
// The taken slots are always contiguous from the left, and pieces of one kind stand
// next to each other.
#include <cstdint>
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Tiles/Gameplay/Slot.hpp"
#include "Pemble/Tiles/Gameplay/Tag.hpp"
#include "Pemble/Tiles/Util/ServiceRef.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace Pemble::Tiles {

class GameSystem;

class Board : public Engine::Behaviour {
public:
    static constexpr float CollectDuration = 0.2f;  // seconds a piece takes to fly into its slot
    static constexpr int MatchSize = 3;
    static constexpr float MatchDelay = 0.01f;      // added to CollectDuration before the check

    struct AddResult {
        bool added = false;
        bool isFull = false;          // after the add (before it, when refused)
        std::int32_t existingCount = 0;  // pieces of the kind already in the tray
    };

    // --- Authored in the scene: the tray from left to right ---
    std::vector<Engine::Ref<Slot>> slots;

    // The game system that owns the pieces; the level controller sets it.
    void SetGameSystem(Tiles::GameSystem* gameSystem) noexcept { gameSystem_ = gameSystem; }
    Tiles::GameSystem* GetGameSystem() const noexcept { return gameSystem_; }

    void SetAudioServiceForSlots(Vaula::IVaulaAudioService* audioService);

    AddResult Add(PieceView& view);
    // Removes at most one run.
    void CheckMatches();
    // Takes every piece out of the tray and out of play; their kinds in slot order.
    std::vector<Tag> ClearBoard();
    bool HasTag(std::int32_t tag, std::int32_t& count) const;
    bool HasId(std::int32_t actorId) const;
    bool TryRemoveById(std::int32_t actorId, PieceView*& view);
    std::int32_t FullSlotCount() const;
    void Teardown();

    // Last slot taken and no run of three in the tray.
    bool CheckIsFull() const;
    bool IsCheckPending() const { return checkMatchesRoutine_.IsRunning(); }
    int SlotCount() const noexcept { return static_cast<int>(slots.size()); }
    // The view in slot i, or nullptr when it is empty.
    PieceView* PieceAt(int index) const;

private:
    Slot* SlotAt(int index) const { return slots[static_cast<std::size_t>(index)].Get(); }
    bool SlotTaken(int index) const;
    Tag KindAt(int index) const;
    void Place(PieceView& view, int index);
    void ShiftRightFrom(int index);
    void ShiftLeft();
    void UpdateWarning();
    void TriggerFillSound(int takenSlots) const;
    Engine::Routine CheckMatchesRoutine();

    Tiles::GameSystem* gameSystem_ = nullptr;
    Engine::Coroutine checkMatchesRoutine_;
    ServiceRef<Vaula::IVaulaAudioService> audioService_;
};

}  // namespace Pemble::Tiles
