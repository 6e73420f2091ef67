/*
 * Runs a timed booster in which each accepted tap on a piece collects it together with random
 * other pieces of the same tag. Fire starts the fever time in the game system and shows the
 * overlay; FeverCollect then starts one coroutine per accepted tap and keeps its handle in a list.
 * MarkForRemove ends the booster, at once when that list is empty, otherwise through the last
 * collect to finish. Pieces are marked untargetable when chosen, before the first wait, so that
 * overlapping collects pick different ones.
 */
#include "Pemble/Tiles/Boosters/FeverBoosterView.hpp"

#include <algorithm>

#include "Engine/GameObject.hpp"
#include "Engine/Math.hpp"
#include "Engine/PlayableDirector.hpp"
#include "Engine/Random.hpp"
#include "Engine/Templates.hpp"
#include "Engine/Transform.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "Pemble/Tiles/View/MissileView.hpp"

namespace Pemble::Tiles {

using Vaula::Common::VaulaEventsEnums;

void FeverBoosterView::Fire() {
    FreezeInPlace();
    if (GameSystem* const game = GetGameSystem()) {
        game->FeverTime(feverTime, *this);
    }
    TriggerNumbered(ToInt(VaulaEventsEnums::Fever_Start));
    if (Engine::PlayableDirector* const timeline = GetComponentInChildren<Engine::PlayableDirector>()) {
        timeline->Play();
    }
    ShowOverlay();
}

void FeverBoosterView::ShowOverlay() {
    if (overlayTemplate.empty()) {
        return;
    }
    // A root of its own, since a canvas covers the screen; it goes with the booster.
    Engine::GameObject& overlay = Engine::Instantiate(overlayTemplate);
    overlay_ = overlay;
    // Without a camera the canvas keeps the render mode of its template.
    if (Engine::Camera* const camera = uiCamera_.Get()) {
        if (auto* const canvas = overlay.GetComponentInChildren<Engine::UI::Canvas>()) {
            canvas->SetRenderMode(Engine::UI::RenderMode::ScreenSpaceCamera);
            canvas->SetWorldCamera(camera);
        }
    }
}

void FeverBoosterView::FeverCollect(PieceView& piece) {
    GameSystem* const game = GetGameSystem();
    if (game == nullptr || !IsAlive() || !piece.IsAlive() || !game->IsTargetablePiece(piece.ActorId())) {
        return;  // taken by an earlier tap or another booster
    }
    const Engine::Coroutine routine = StartCoroutine(CollectRoutine(Engine::Ref<PieceView>(piece)));
    if (routine) {
        feverCollectRoutines_.push_back(routine);
    }
}

void FeverBoosterView::MarkForRemove() {
    TriggerNumbered(ToInt(VaulaEventsEnums::Fever_Stop));
    if (feverCollectRoutines_.empty()) {
        OnRemove();
    } else {
        // The last running CollectRoutine reads this once it has emptied the list, and calls
        // OnRemove itself.
        removeOnDone_ = true;
    }
}

void FeverBoosterView::OnRemove() {
    if (overlay_) {
        Engine::Destroy(*overlay_);
    }
    BoosterView::OnRemove();
}

// FeverCollect has checked the game system and the piece before starting this. Pieces are held as
// Refs because they can be destroyed during the waits.
Engine::Routine FeverBoosterView::CollectRoutine(Engine::Ref<PieceView> tapped) {
    GameSystem* const game = GetGameSystem();
    const Tag tag = tapped->GetTag();
    const Engine::Vector3 origin = tapped->transform().position();
    std::vector<Engine::Ref<PieceView>> targets{tapped};
    // Marked before the pool is fetched, so the tapped piece is not drawn again as one of its own
    // extras.
    game->AddUntargetablePiece(tapped->ActorId());

    std::vector<PieceView*> pool = game->GetTargetableViewsByTag(ToInt(tag), false);
    // The match size includes the tapped piece: size 3 with 5 in the pool gives min(2, 5) = 2
    // extras. The inner max turns a size of 0 into 0 extras, where -1 cast to size_t would become
    // huge.
    const std::size_t more = std::min(static_cast<std::size_t>(std::max(feverMatchSize - 1, 0)), pool.size());
    for (std::size_t i = 0; i < more; ++i) {
        const int index = Engine::Random::Range(0, static_cast<int>(pool.size()));
        targets.emplace_back(pool[static_cast<std::size_t>(index)]);
        // Erasing the drawn entry keeps the extras distinct.
        pool.erase(pool.begin() + index);
    }

    TriggerNumbered(ToInt(VaulaEventsEnums::Fever_Burst));
    for (const Engine::Ref<PieceView>& target : targets) {
        if (auto* const selectable = dynamic_cast<ISelectableView*>(target.Get())) {
            selectable->OnSelect();
        }
        game->AddUntargetablePiece(target->ActorId());
    }

    std::vector<Engine::Ref<Engine::GameObject>> trails;
    if (!feverVfx.trailTemplate.empty()) {
        for (const Engine::Ref<PieceView>& target : targets) {
            Engine::GameObject& trail = Engine::Instantiate(feverVfx.trailTemplate, origin, Engine::Math::Identity());
            if (auto* const missile = trail.GetComponent<ColorbombMissileView>()) {
                missile->SetMoveTo(target->transform().position(), feverVfx.duration * 0.25f);
                missile->SetLifeTime(feverVfx.duration);
            }
            trails.emplace_back(trail);
        }
    }
    co_yield Engine::WaitForSeconds{feverVfx.duration};

    for (const Engine::Ref<PieceView>& held : targets) {
        PieceView* const target = held.Get();
        if (target == nullptr) {
            continue;  // gone meanwhile (kill zone, a blast)
        }
        if (Board* const board = game->GetBoard()) {
            // A target may sit in the tray by now; its slot has to be freed before the view goes.
            // The returned view is the target itself and is not needed.
            PieceView* fromTray = nullptr;
            board->TryRemoveById(target->ActorId(), fromTray);
        }
        game->Remove(*target);
        target->OnRemove();
        game->AddToGoal(tag);
    }
    game->UpdateFeverCollectCount();
    co_yield Engine::WaitForSeconds{feverVfx.trailDuration};

    for (auto it = trails.rbegin(); it != trails.rend(); ++it) {
        if (*it) {
            Engine::Destroy(**it);
        }
    }
    // The list serves as a count of running collects, so it does not matter that the front handle
    // may belong to another one.
    if (!feverCollectRoutines_.empty()) {
        feverCollectRoutines_.pop_front();
    }
    if (removeOnDone_ && feverCollectRoutines_.empty()) {
        OnRemove();
    }
}

}  // namespace Pemble::Tiles
