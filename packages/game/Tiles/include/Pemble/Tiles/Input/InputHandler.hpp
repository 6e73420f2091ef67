#pragma once
// InputHandler: the player's finger on the pile. Pressing a piece plays its press sound,
// holding highlights the piece under the finger, and lifting it on a basic piece sends
// the piece to the tray (or to fever mode), on a booster fires the booster. While the
// hunter runs, the finger reaches hunted pieces through the pile. A plain object: the
// level controller makes one per level and calls Update once a frame while it is played.
//
// The finger is a sphere of radius 0.05 swept from the camera through the pointer's
// screen point, 100 units far, through the engine's physics against `layerMask`. The
// pointer is the first touch, else mouse button 0 (the mouse is the finger in a window).
//
// Development keys (R restarts, W wins, L loses, 1 to 7 spawn boosters) work only in a
// development build or with SetDevelopmentKeysEnabled(true); a player's build ignores them.
#include <cstdint>

#include "Engine/Camera.hpp"
#include "Engine/LayerMask.hpp"
#include "Engine/Math.hpp"
#include "Engine/Ref.hpp"
#include "Pemble/Tiles/Gameplay/EndGameCondition.hpp"
#include "Pemble/Tiles/Gameplay/GameplayConfig.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Pemble/Tiles/Util/ServiceRef.hpp"
#include "Runtime/Event.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace Pemble::Tiles {

class GameSystem;
class PieceView;

class InputHandler {
public:
    static constexpr float maxDistance = 100.0f;
    static constexpr float castRadius = 0.05f;

    InputHandler();

    // Raised by the W and L development keys.
    Runtime::Event<EndGameCondition> OnEndGameDebug;

    void Init(Engine::Camera* camera, GameSystem* gameSystem, GameplayConfigPtr gameplayConfig,
              Vaula::IVaulaAudioService* audioService, PieceSoundCollectionPtr pieceSoundCollection,
              Engine::LayerMask layerMask);

    // The per-frame step.
    void Update();

    void SetInputEnabled(bool enabled) noexcept { inputEnabled_ = enabled; }
    bool InputEnabled() const noexcept { return inputEnabled_; }
    // The development setting; on by default only in a development build.
    void SetDevelopmentKeysEnabled(bool enabled) noexcept { developmentKeys_ = enabled; }
    bool DevelopmentKeysEnabled() const noexcept { return developmentKeys_; }

    // The piece highlighted now, or none.
    PieceView* LastPieceView() const noexcept { return lastPieceView_.Get(); }

private:
    struct Pointer {
        Engine::Vector3 position{0.0f};
        bool down = false;  // went down this frame
        bool held = false;
        bool up = false;    // went up this frame
    };
    static Pointer ReadPointer();
    bool HunterInput(const Pointer& pointer);
    void NormalInput(const Pointer& pointer);
    void DevelopmentKeys();
    void Release(PieceView& view, bool hunted);
    void Highlight(PieceView& view);
    void Unhighlight();
    void PlayPressSound(const PieceView& view) const;
    void SpawnBooster(Tag tag);
    bool MakeRay(const Pointer& pointer, Engine::Ray& ray) const;

    Engine::Ref<Engine::Camera> camera_;
    GameSystem* gameSystem_ = nullptr;
    GameplayConfigPtr gameplayConfig_;
    Engine::LayerMask layerMask_ = Engine::LayerMask::AllLayers;
    PieceSoundCollectionPtr pieceSoundCollection_;
    ServiceRef<Vaula::IVaulaAudioService> audioService_;
    bool inputEnabled_ = true;
    bool developmentKeys_ = false;
    Engine::Ref<PieceView> lastPieceView_;
};

}  // namespace Pemble::Tiles
