/*
 * Turns the first touch, or the mouse when there is no touch, into piece picking. Update reads the
 * pointer, lets the hunter path try first while the hunter is active, and uses the normal path
 * when that one declines. Both cast a sphere from the camera through the pointer, share
 * lastPieceView_ as the highlighted piece and end in Release, which hands basic pieces to the game
 * system and tells boosters to collect themselves. Init must supply the game system before Update
 * does anything. Development shortcuts run last.
 */
#include "Pemble/Tiles/Input/InputHandler.hpp"

#include <vector>

#include "Engine/GameObject.hpp"
#include "Engine/Input.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "Pemble/Tiles/View/ISelectableView.hpp"
#include "Pemble/Tiles/View/PieceView.hpp"

namespace Pemble::Tiles {

namespace {

using Vaula::Common::VaulaEventsEnums;

#ifdef DEVELOPMENT_BUILD
constexpr bool DevelopmentBuild = true;
#else
constexpr bool DevelopmentBuild = false;
#endif

// Gives null for a hit without a transform, for an object that is not a piece and for a piece no
// longer alive, so callers need a single null check.
PieceView* PieceOf(const Engine::RaycastHit& hit) {
    if (hit.transform == nullptr) {
        return nullptr;
    }
    PieceView* const view = hit.transform->gameObject().GetComponent<PieceView>();
    return view != nullptr && view->IsAlive() ? view : nullptr;
}

ISelectableView* Selectable(PieceView& view) { return dynamic_cast<ISelectableView*>(&view); }

void Deselect(PieceView& view) {
    if (ISelectableView* const selectable = Selectable(view)) {
        selectable->OnDeselect();
    }
}

}  // namespace

InputHandler::InputHandler() : developmentKeys_(DevelopmentBuild) {}

// The camera, game system and audio service are kept as handles or pointers to objects owned
// elsewhere; the two configs are moved into members.
void InputHandler::Init(Engine::Camera* camera, GameSystem* gameSystem, GameplayConfigPtr gameplayConfig,
                        Vaula::IVaulaAudioService* audioService, PieceSoundCollectionPtr pieceSoundCollection,
                        const Engine::LayerMask layerMask) {
    camera_ = camera;
    gameSystem_ = gameSystem;
    gameplayConfig_ = std::move(gameplayConfig);
    audioService_ = audioService;
    pieceSoundCollection_ = std::move(pieceSoundCollection);
    layerMask_ = layerMask;
}

InputHandler::Pointer InputHandler::ReadPointer() {
    Pointer pointer;
    // Any touch takes precedence over the mouse, and further fingers are ignored.
    if (Engine::Input::touchCount() > 0) {
        const Engine::Touch touch = Engine::Input::GetTouch(0);
        pointer.position = Engine::Vector3(touch.position, 0.0f);
        pointer.down = touch.phase == Engine::TouchPhase::Began;
        pointer.up = touch.phase == Engine::TouchPhase::Ended || touch.phase == Engine::TouchPhase::Canceled;
        // A touch is held from its first frame until the one that ends it, so down and held can be
        // true together, but up and held cannot. A cancelled touch counts as a release.
        pointer.held = !pointer.up;
        return pointer;
    }
    pointer.position = Engine::Input::mousePosition();
    pointer.down = Engine::Input::GetMouseButtonDown(0);
    pointer.held = Engine::Input::GetMouseButton(0);
    pointer.up = Engine::Input::GetMouseButtonUp(0);
    return pointer;
}

// Returns false and leaves the ray untouched when the camera is gone, and both input paths then do
// nothing with the pointer.
bool InputHandler::MakeRay(const Pointer& pointer, Engine::Ray& ray) const {
    const Engine::Camera* const camera = camera_.Get();
    if (camera == nullptr) {
        return false;
    }
    ray = camera->ScreenPointToRay(pointer.position);
    return true;
}

void InputHandler::Update() {
    if (!inputEnabled_ || gameSystem_ == nullptr) {
        return;  // the development keys too
    }
    const Pointer pointer = ReadPointer();
    // False from HunterInput means the pointer was not used, so normal picking still gets it in
    // the same frame.
    if (!(gameSystem_->hunterActive && HunterInput(pointer))) {
        NormalInput(pointer);
    }
    if (developmentKeys_) {
        DevelopmentKeys();
    }
}

void InputHandler::NormalInput(const Pointer& pointer) {
    Engine::Ray ray;
    Engine::RaycastHit hit;
    if (!MakeRay(pointer, ray) || !Engine::Physics::SphereCast(ray, castRadius, hit, maxDistance, layerMask_)) {
        return;  // a highlighted piece stays highlighted
    }
    PieceView* const view = PieceOf(hit);
    if (pointer.down && !lastPieceView_ && view != nullptr) {
        PlayPressSound(*view);
        return;
    }
    // The piece under the pointer at release is the one picked, not the highlighted one, so
    // sliding to another piece before letting go picks that piece.
    if (pointer.up && view != nullptr) {
        Release(*view, false);
        return;
    }
    if (!pointer.held) {
        return;
    }
    // The sphere hit something on the layer that is not a live piece, so the highlight goes; a
    // cast that hits nothing leaves it in place.
    if (view == nullptr) {
        Unhighlight();
        return;
    }
    const PieceView* const last = lastPieceView_.Get();
    // The same piece is still under the pointer. Returning here keeps the select call and the
    // press sound from repeating on every held frame.
    if (last != nullptr && last->ActorId() == view->ActorId()) {
        return;
    }
    Unhighlight();
    PlayPressSound(*view);
    Highlight(*view);
}

// Returns true once a hunted piece is under a held or released pointer, which keeps NormalInput
// from handling that frame too.
bool InputHandler::HunterInput(const Pointer& pointer) {
    if (!pointer.held && !pointer.up) {
        return false;
    }
    Engine::Ray ray;
    if (!MakeRay(pointer, ray)) {
        return false;
    }
    // Every hit, not only the nearest: a hunted piece behind others is reached.
    const std::vector<Engine::RaycastHit> hits = Engine::Physics::SphereCastAll(ray, castRadius, maxDistance, layerMask_);
    PieceView* target = nullptr;
    for (const Engine::RaycastHit& hit : hits) {
        PieceView* const view = PieceOf(hit);
        if (view != nullptr && gameSystem_->IsHunted(view->ActorId())) {
            // The loop runs on after a match, so with several hunted pieces on the ray the last in
            // the list is taken.
            target = view;
        }
    }
    if (target == nullptr) {
        return false;
    }
    if (PieceView* const last = lastPieceView_.Get(); last != nullptr && last != target) {
        Deselect(*last);
        Highlight(*target);
    }
    // While the pointer is held over a hunted piece the frame is claimed, but collecting waits for
    // the release.
    if (!pointer.up) {
        return true;
    }
    Release(*target, true);
    return true;
}

void InputHandler::Release(PieceView& view, const bool hunted) {
    // The remembered piece is cleared before the tag is looked at, so the next press starts with
    // none whichever kind was released.
    lastPieceView_.Reset();
    const Tag tag = view.GetTag();
    if (IsBasic(tag)) {
        Deselect(view);
        if (hunted) {
            // The id is read before the view is handed to the board, so the removal below does not
            // depend on the view's state after that call.
            const std::int32_t id = view.ActorId();
            gameSystem_->AddToBoard(view);  // straight to the tray, fever or not
            gameSystem_->RemoveHuntedId(id);
        } else {
            gameSystem_->TryCollectPiece(view);
        }
    } else if (IsBooster(tag)) {
        if (ISelectableView* const booster = Selectable(view)) {
            booster->OnDeselect();
            booster->OnCollect();
        }
    }
}

void InputHandler::Highlight(PieceView& view) {
    // A view that cannot be selected is still remembered, which keeps NormalInput from treating it
    // as new on the next frame.
    if (ISelectableView* const selectable = Selectable(view)) {
        selectable->OnSelect();
    }
    lastPieceView_ = view;
}

void InputHandler::Unhighlight() {
    // The handle gives null once the piece is gone, so a destroyed piece is not called; the handle
    // is reset either way.
    if (PieceView* const last = lastPieceView_.Get()) {
        Deselect(*last);
    }
    lastPieceView_.Reset();
}

void InputHandler::PlayPressSound(const PieceView& view) const {
    Vaula::IVaulaAudioService* const audio = audioService_.Get();
    if (audio == nullptr) {
        return;
    }
    const PieceSoundCollection::PieceAudioEvents* const events =
        pieceSoundCollection_ ? pieceSoundCollection_->Sounds.Find(view.GetTag()) : nullptr;
    // A missing collection, a tag without an entry and an entry without a press event all lead to
    // the general press sound.
    if (events != nullptr && events->OnPressEvent) {
        audio->TriggerEvent(*events->OnPressEvent);
    } else {
        audio->TriggerEvent(ToInt(VaulaEventsEnums::Piece_Press));
    }
}

void InputHandler::DevelopmentKeys() {
    using Engine::Input;
    using Engine::KeyCode;
    if (Input::GetKeyDown(KeyCode::R)) {
        gameSystem_->Teardown();
        // The level is asked for after the teardown, so the reload relies on the game system still
        // knowing it then. Without a level, the key just tears down.
        if (const auto level = gameSystem_->CurrentLevel()) {
            gameSystem_->LoadLevel(level);
        }
    }
    if (Input::GetKeyDown(KeyCode::W)) {
        OnEndGameDebug.Invoke(EndGameCondition::Win);
    }
    if (Input::GetKeyDown(KeyCode::L)) {
        OnEndGameDebug.Invoke(EndGameCondition::LoseOutOfTime);
    }
    for (int i = 0; i < BoosterKindCount; ++i) {
        // Digit keys and booster tags both count up from their first value: i = 2 pairs Digit3
        // with the tag BOOSTER + 2. Both enums must stay consecutive for this to hold.
        if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit1) + i))) {
            SpawnBooster(static_cast<Tag>(TilesGroup::BOOSTER + i));
        }
    }
}

void InputHandler::SpawnBooster(const Tag tag) {
    // Copied, with the built-in defaults standing in when no config was given, so a spawn position
    // always exists.
    const GameplayConfig config = gameplayConfig_ ? *gameplayConfig_ : GameplayConfig{};
    PieceView& booster = gameSystem_->SpawnPieceByTag(tag, config.boosterSpawnPosition);
    if (Engine::Rigidbody* const body = booster.rigidbody()) {
        gameSystem_->AddSpawnForce(*body);
    }
    Vaula::IVaulaAudioService* const audio = audioService_.Get();
    if (audio == nullptr) {
        return;
    }
    const PieceSoundCollection::PieceAudioEvents* const events =
        pieceSoundCollection_ ? pieceSoundCollection_->Sounds.Find(tag) : nullptr;
    if (events != nullptr && events->OnInventoryEvent) {
        audio->TriggerEvent(*events->OnInventoryEvent);
    } else {
        audio->TriggerEvent(ToInt(VaulaEventsEnums::Ui_Show));
    }
}

}  // namespace Pemble::Tiles
