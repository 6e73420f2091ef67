/*
 * Keeps one piece in a tray place. Adding a view records it, tells it that it was collected and,
 * for a basic piece, starts its move, turn and scaling over the given duration. A coroutine waits
 * the same duration before the arrival animation and sound. Both targets come from the slot's own
 * pose helpers.
 */
#include "Pemble/Tiles/Gameplay/Slot.hpp"

#include <cassert>

#include "Engine/GameObject.hpp"
#include "Engine/Math.hpp"
#include "Engine/Time.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/View/BasicPieceView.hpp"

namespace Pemble::Tiles {

bool Slot::TryGetPieceView(PieceView*& view) const noexcept {
    view = pieceView_.Get();
    return view != nullptr;
}

Engine::Vector3 Slot::PiecePosition() const { return transform().position() + transform().up(); }

Engine::Quaternion Slot::PieceRotation() { return Engine::Math::Euler(-90.0f, -90.0f, -90.0f); }

void Slot::Add(PieceView& view, const float duration) {
    pieceView_ = view;
    // The assert disappears when NDEBUG is defined, so the null check below still guards the call.
    auto* const selectable = dynamic_cast<ISelectableView*>(&view);
    assert(selectable != nullptr && "a slot takes selectable views only");
    if (selectable != nullptr) {
        selectable->OnCollect();
    }
    if (auto* const basic = dynamic_cast<BasicPieceView*>(&view)) {
        basic->SetMoveTo(PiecePosition(), duration);
        basic->SetRotateTo(PieceRotation(), duration);
        basic->SetScaleTo(Engine::Vector3(CollectedPieceScale), duration);
        StartCoroutine(ArrivalRoutine(duration));
    }
}

Engine::Routine Slot::ArrivalRoutine(const float duration) {
    // Frame times from the frame of the add, like the tray's match check.
    float elapsed = Engine::Time::deltaTime();
    // With a duration of 0.5 and frames of 0.25, elapsed starts at 0.25, one yield brings it to
    // 0.5 and the loop ends. A zero duration never yields.
    while (elapsed < duration) {
        co_yield nullptr;
        elapsed += Engine::Time::deltaTime();
    }
    if (addAnim) {
        addAnim->Play();
    }
    if (placementSound != SilentPlacementSound) {
        if (Vaula::IVaulaAudioService* const audio = audioService_.Get()) {
            audio->TriggerEvent(placementSound);
        }
    }
}

void Slot::PlayWarnVfx(const bool play) {
    if (!warnVfx) {
        return;
    }
    if (play) {
        warnVfx->gameObject().SetActive(true);
        warnVfx->Play();
    } else {
        warnVfx->gameObject().SetActive(false);
    }
}

}  // namespace Pemble::Tiles
