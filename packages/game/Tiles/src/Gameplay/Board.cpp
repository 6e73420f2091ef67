/*
 * Keeps the tray, a row of slots filled from the left in which pieces of one kind are put side by
 * side and a long enough run is cleared after a delay. Add picks the slot, shifting others right
 * where needed, and Place starts a coroutine that ends in CheckMatches. That removes the run, and
 * ShiftLeft closes the gap, which Add relies on because it stops at the first empty slot. The
 * slots hold the pieces; without gameSystem_ no match is cleared.
 */
#include "Pemble/Tiles/Gameplay/Board.hpp"

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "Pemble/Tiles/View/BasicPieceView.hpp"

namespace Pemble::Tiles {

using Vaula::Common::VaulaEventsEnums;

void Board::SetAudioServiceForSlots(Vaula::IVaulaAudioService* audioService) {
    audioService_ = audioService;
    for (const Engine::Ref<Slot>& slot : slots) {
        if (slot) {
            slot->SetAudioService(audioService);
        }
    }
}

// A null slot counts as not taken, so the loops over the row pass it by.
bool Board::SlotTaken(const int index) const {
    const Slot* const slot = SlotAt(index);
    return slot != nullptr && slot->IsFull();
}

PieceView* Board::PieceAt(const int index) const {
    const Slot* const slot = SlotAt(index);
    return slot != nullptr ? slot->GetPieceView() : nullptr;
}

Tag Board::KindAt(const int index) const {
    const PieceView* const view = PieceAt(index);
    return view != nullptr ? view->GetTag() : Tag::None;
}

// The row fills from the left, so the last slot stands for the whole row. A taken last slot is
// still not full while a run waits to be cleared: with MatchSize 3, A A B B C D D is full, but A A
// B B B C D is not.
bool Board::CheckIsFull() const {
    if (slots.empty() || !SlotTaken(SlotCount() - 1)) {
        return false;
    }
    Tag previous = Tag::None;
    int run = 0;
    for (int i = 0; i < SlotCount(); ++i) {
        if (!SlotTaken(i)) {
            continue;
        }
        const Tag kind = KindAt(i);
        run = kind == previous ? run + 1 : 1;
        previous = kind;
        if (run >= MatchSize) {
            return false;  // the pending check clears it
        }
    }
    return true;
}

// When nothing is added, isFull tells a full tray from one that is only waiting for its check. On
// success existingCount is the number of pieces of the same kind already there, and isFull
// describes the row after the add.
Board::AddResult Board::Add(PieceView& view) {
    AddResult result;
    result.isFull = CheckIsFull();
    if (result.isFull || slots.empty()) {
        return result;
    }
    if (SlotTaken(SlotCount() - 1) && IsCheckPending()) {
        result.isFull = false;
        return result;
    }
    const Tag kind = view.GetTag();
    bool kindMet = false;
    int placeAt = -1;
    for (int i = 0; i < SlotCount(); ++i) {
        if (!SlotTaken(i)) {
            placeAt = i;
            break;
        }
        // Adding A to A A B C counts 2, meets B at slot 2, shifts B and C right and places A
        // there. Adding D finds no D and takes the first empty slot, 4.
        if (KindAt(i) == kind) {
            ++result.existingCount;
            kindMet = true;
        } else if (kindMet) {
            ShiftRightFrom(i);
            placeAt = i;
            break;
        }
    }
    if (placeAt < 0) {
        // No slot could take it: refused like a full tray.
        result.existingCount = 0;
        result.isFull = CheckIsFull();
        return result;
    }
    Place(view, placeAt);
    result.added = true;
    result.isFull = CheckIsFull();
    UpdateWarning();
    return result;
}

void Board::ShiftRightFrom(const int index) {
    // Rightmost first; the last slot is empty whenever a shift happens (see Add).
    for (int i = SlotCount() - 1; i > index; --i) {
        // For index 2 in A A B C with slot 4 empty, C moves from 3 to 4, then B from 2 to 3. The
        // other order would put B into a slot still holding C.
        if (PieceView* const moving = PieceAt(i - 1)) {
            SlotAt(i - 1)->Remove();
            SlotAt(i)->Add(*moving, CollectDuration);
        }
    }
}

void Board::Place(PieceView& view, const int index) {
    SlotAt(index)->Add(view, CollectDuration);
    // Comes after the slot's Add, so the count includes the new piece.
    TriggerFillSound(FullSlotCount());
    // An earlier check keeps running and runs its own check.
    checkMatchesRoutine_ = StartCoroutine(CheckMatchesRoutine());
}

void Board::TriggerFillSound(const int takenSlots) const {
    VaulaEventsEnums id = VaulaEventsEnums::No_Event;
    if (takenSlots >= 1 && takenSlots <= 3) {
        id = VaulaEventsEnums::Tray_Fill_1_3;
    } else if (takenSlots == 4 || takenSlots == 5) {
        id = VaulaEventsEnums::Tray_Fill_4_5;
    } else if (takenSlots == 6) {
        id = VaulaEventsEnums::Tray_Fill_6;
    } else if (takenSlots == 7) {
        id = VaulaEventsEnums::Tray_Fill_7;
    }
    if (id != VaulaEventsEnums::No_Event) {
        if (Vaula::IVaulaAudioService* const audio = audioService_.Get()) {
            audio->TriggerEvent(ToInt(id));
        }
    }
}

Engine::Routine Board::CheckMatchesRoutine() {
    // A single-precision sum of frame times, starting with the frame of the add: the
    // check runs once it reaches 0.2f + 0.01f (0.21000001).
    constexpr float due = CollectDuration + MatchDelay;
    // With frames of 0.05 s the sum goes 0.05, 0.10, 0.15, 0.20, 0.25, so the check runs four
    // frames after the add.
    float elapsed = Engine::Time::deltaTime();
    while (elapsed < due) {
        co_yield nullptr;
        elapsed += Engine::Time::deltaTime();
    }
    CheckMatches();
}

// Clears at most one run per call, the leftmost that reaches its threshold.
void Board::CheckMatches() {
    if (gameSystem_ == nullptr) {
        return;
    }
    Tag previous = Tag::None;
    int run = 0;
    int last = -1;
    for (int i = 0; i < SlotCount(); ++i) {
        if (!SlotTaken(i)) {
            continue;
        }
        const Tag kind = KindAt(i);
        run = (kind == previous && run > 0) ? run + 1 : 1;
        previous = kind;
        // Fewer than three of a kind left in play, all in the tray, clear as a shorter run.
        const int threshold = std::min(MatchSize, gameSystem_->CountPieceViewsByTag(ToInt(kind)));
        // Stopping at the threshold makes run the exact length to remove and last its right end: B
        // A A A with threshold 3 gives run 3 and last 3, so slots 3 down to 1 are cleared.
        if (run >= threshold) {
            last = i;
            break;
        }
    }
    if (last < 0) {
        return;
    }
    // With last 3, a run of 3 gives slot 2, its centre; a run of 2 also gives slot 2, its left
    // piece.
    const int middle = last - run / 2;
    PieceView* const middleView = PieceAt(middle);
    // Read before the loop, which removes the middle piece along with the others.
    const Engine::Vector3 meetingPoint = middleView != nullptr ? middleView->transform().position() : Engine::Vector3(0.0f);
    const Engine::Ref<PieceView> middleRef(middleView);
    for (int i = last; i > last - run; --i) {
        PieceView* const view = PieceAt(i);
        if (view == nullptr) {
            continue;
        }
        auto* const basic = dynamic_cast<BasicPieceView*>(view);
        // A view of another type stays in its slot and in the game.
        if (basic == nullptr) {
            continue;
        }
        gameSystem_->Remove(*basic);
        SlotAt(i)->Remove();
        basic->MatchAndRemove(meetingPoint);
    }
    if (auto* const basicMiddle = dynamic_cast<BasicPieceView*>(middleRef.Get())) {
        basicMiddle->PlayMatchVfx();
    }
    // Counts once per cleared run, not per piece.
    gameSystem_->IncrementStreakTier();
    ShiftLeft();
}

void Board::ShiftLeft() {
    for (int i = 0; i < SlotCount(); ++i) {
        if (SlotTaken(i)) {
            continue;
        }
        // Taking the nearest piece on the right keeps the order: in A _ _ B C, slot 1 takes B from
        // 3, then slot 2 takes C from 4.
        for (int j = i + 1; j < SlotCount(); ++j) {
            if (PieceView* const moving = PieceAt(j)) {
                SlotAt(j)->Remove();
                SlotAt(i)->Add(*moving, CollectDuration);
                break;
            }
        }
    }
    if (!slots.empty() && SlotAt(SlotCount() - 1) != nullptr) {
        SlotAt(SlotCount() - 1)->PlayWarnVfx(false);
    }
}

void Board::UpdateWarning() {
    if (slots.size() < 2 || SlotAt(SlotCount() - 1) == nullptr) {
        return;
    }
    // Warns when just the last place is free: of seven slots, six taken turns it on and the
    // seventh turns it off.
    const bool warn = SlotTaken(SlotCount() - 2) && !SlotTaken(SlotCount() - 1);
    SlotAt(SlotCount() - 1)->PlayWarnVfx(warn);
}

// Returns one tag per removed piece in slot order, duplicates included, so the caller knows what
// was taken out.
std::vector<Tag> Board::ClearBoard() {
    std::vector<Tag> kinds;
    for (int i = 0; i < SlotCount(); ++i) {
        PieceView* const view = PieceAt(i);
        if (view == nullptr) {
            continue;
        }
        kinds.push_back(view->GetTag());
        if (gameSystem_ != nullptr) {
            gameSystem_->RemoveOnly(*view);
        }
        view->OnRemove();
    }
    for (const Engine::Ref<Slot>& slot : slots) {
        if (slot) {
            slot->Remove();
        }
    }
    return kinds;
}

bool Board::HasTag(const std::int32_t tag, std::int32_t& count) const {
    count = 0;
    for (int i = 0; i < SlotCount(); ++i) {
        if (const PieceView* const view = PieceAt(i); view != nullptr && ToInt(view->GetTag()) == tag) {
            ++count;
        }
    }
    return count > 0;
}

bool Board::HasId(const std::int32_t actorId) const {
    for (int i = 0; i < SlotCount(); ++i) {
        if (const PieceView* const view = PieceAt(i); view != nullptr && view->ActorId() == actorId) {
            return true;
        }
    }
    return false;
}

bool Board::TryRemoveById(const std::int32_t actorId, PieceView*& view) {
    for (int i = 0; i < SlotCount(); ++i) {
        PieceView* const held = PieceAt(i);
        if (held != nullptr && held->ActorId() == actorId) {
            // Only the slot is freed here; the piece itself is left to the caller. The shift may
            // put another piece into slot i, so the result comes from held.
            SlotAt(i)->Remove();
            ShiftLeft();
            view = held;
            return true;
        }
    }
    view = nullptr;
    return false;
}

std::int32_t Board::FullSlotCount() const {
    std::int32_t count = 0;
    for (int i = 0; i < SlotCount(); ++i) {
        count += SlotTaken(i) ? 1 : 0;
    }
    return count;
}

// Unlike ClearBoard, this only empties the slots and does not remove the pieces from the game
// system.
void Board::Teardown() {
    for (const Engine::Ref<Slot>& slot : slots) {
        if (slot) {
            slot->Remove();
        }
    }
    if (!slots.empty() && SlotAt(SlotCount() - 1) != nullptr) {
        SlotAt(SlotCount() - 1)->PlayWarnVfx(false);
    }
}

}  // namespace Pemble::Tiles
