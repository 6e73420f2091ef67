#pragma once
// The play scene the executable shows: a lit board in a tray of walls, a pile of
// pieces of many distinct shapes and colours, and a picker that highlights the
// piece under a click or tap. Pieces and the tray are on layers of their own, so the
// pick ray passes through the tray's invisible wall tops to the pieces at the front.
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"

namespace Engine {
class GameObject;
}

namespace Tiles {

inline constexpr glm::vec4 BoardColor{0.93f, 0.74f, 0.42f, 1.0f};

// Physics layers, named "Pieces" and "Board" by BuildBoardScene.
inline constexpr int PiecesLayer = 8;
inline constexpr int BoardLayer = 9;

// Shows a piece's outline copy and scales it up while it is picked.
class PieceHighlight : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> outline;
    void SetHighlighted(bool on);
    bool highlighted() const { return highlighted_; }

private:
    bool highlighted_ = false;
};

// Picks the piece under the primary pointer when it goes down.
class PiecePicker : public Engine::Behaviour {
public:
    void Update() override;
    PieceHighlight* selected() const { return selected_.Get(); }
    // The piece a screen point (pixels, bottom-left origin) falls on, or nullptr; only
    // pieces stop the ray.
    PieceHighlight* PieceAt(float x, float y) const;
    void Select(PieceHighlight* piece);

private:
    Engine::Ref<PieceHighlight> selected_;
};

struct BoardSceneOptions {
    // Six of each kind: a pile two to three layers deep.
    int pieceCount = 96;
    int kinds = 16;
    unsigned seed = 7;
};

// Builds the scene (camera, light, board, pieces) in the active scene. Returns the picker.
PiecePicker& BuildBoardScene(const BoardSceneOptions& options = {});

}  // namespace Tiles
