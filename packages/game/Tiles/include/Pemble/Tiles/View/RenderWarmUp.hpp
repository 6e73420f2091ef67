#pragma once
// RenderWarmUp: while its object is active (the splash and meta roots), draws every piece
// kind's model, with and without the pick outline, each booster's badge and the pieces'
// effects for one frame in every RefreshFrames, through a camera whose viewport is a few
// pixels in a corner under the screen's interface. The driver meets every shader variant
// a level draws with and the piece meshes stay uploaded (the renderer drops what went
// unused for two seconds), so a level's first frames compile and upload nothing.
//
// Main thread only. The objects it makes are its own; disabling it destroys them.
#include <vector>

#include "Engine/Behaviour.hpp"
#include "Engine/Ref.hpp"

namespace Engine {
class GameObject;
}

namespace Pemble::Tiles {

class RenderWarmUp final : public Engine::Behaviour {
public:
    // Below the renderer's two seconds (at 60 frames a second) before it drops a mesh.
    static constexpr int RefreshFrames = 90;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Whether this frame draws the pieces (tests).
    bool drawing() const { return drawing_; }

private:
    void Build();

    Engine::Ref<Engine::GameObject> root_;
    int frame_ = 0;
    bool drawing_ = false;
};

}  // namespace Pemble::Tiles
