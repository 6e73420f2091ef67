#include "Pemble/Tiles/UI/PictureAtlas.hpp"

#include <string>
#include <utility>
#include <vector>

#include "Engine/ProceduralIcon.hpp"
#include "Engine/ProceduralMesh.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/MainThreadQueue.hpp"

namespace Pemble::Tiles::PictureAtlas {

namespace {

using Picture = Engine::UI::SpriteAtlas::Picture;

struct State {
    std::shared_ptr<Engine::UI::SpriteAtlas> atlas;
    std::size_t icons = 0;  // the icons come first, then the goal pictures, then the reward's
};

State& TheState() {
    // The queue the atlas's worker posts to is made first, so it is ended after the state.
    static Runtime::MainThreadQueue& queue = Runtime::MainThreadQueue::Instance();
    static State state;
    static_cast<void>(queue);
    return state;
}

// The kind's own shape and colour, so the picture reads as the piece on the board. The
// look is read here, on the main thread; the painter only draws.
Picture KindPicture(const Tag kind, const int size) {
    const PieceLooks::Look look = PieceLooks::LookOf(kind);
    return Picture{std::string(Engine::ProceduralMesh::ShapeName(look.shape)), size,
                   [shape = look.shape, color = look.color, size] { return Engine::ProceduralIcon::Shape(shape, color, size); }};
}

Tag BoosterKind(const int index) { return static_cast<Tag>(TilesGroup::BOOSTER + index); }

int BoosterIndex(const Tag kind) {
    const int index = ToInt(kind) - TilesGroup::BOOSTER;
    return index >= 0 && index < BoosterKindCount ? index : -1;
}

}  // namespace

const std::shared_ptr<Engine::UI::SpriteAtlas>& Shared() {
    State& state = TheState();
    if (!state.atlas) {
        std::vector<Picture> pictures = Icons::Pictures();
        state.icons = pictures.size();
        for (int i = 0; i < BasicKindCount; ++i) {
            pictures.push_back(KindPicture(BasicKind(i), GoalSize));
        }
        for (int i = 0; i < BoosterKindCount; ++i) {
            pictures.push_back(KindPicture(BoosterKind(i), GoalSize));
        }
        for (int i = 0; i < BoosterKindCount; ++i) {
            pictures.push_back(KindPicture(BoosterKind(i), RewardSize));
        }
        state.atlas = Engine::UI::SpriteAtlas::Paint(std::move(pictures));
    }
    return state.atlas;
}

std::size_t IconIndex(const Icons::Icon icon) {
    Shared();
    return static_cast<std::size_t>(icon);
}

std::size_t GoalIndex(const Tag kind) {
    Shared();
    const State& state = TheState();
    if (const int basic = BasicKindIndex(kind); basic >= 0) {
        return state.icons + static_cast<std::size_t>(basic);
    }
    if (const int booster = BoosterIndex(kind); booster >= 0) {
        return state.icons + static_cast<std::size_t>(BasicKindCount + booster);
    }
    throw Runtime::ArgumentOutOfRangeException("Only basic and booster kinds have a goal picture.", "kind");
}

std::size_t RewardIndex(const Tag kind) {
    Shared();
    if (const int booster = BoosterIndex(kind); booster >= 0) {
        return TheState().icons + static_cast<std::size_t>(BasicKindCount + BoosterKindCount + booster);
    }
    throw Runtime::ArgumentOutOfRangeException("Only booster kinds have a reward picture.", "kind");
}

void Reset() { TheState() = State{}; }

}  // namespace Pemble::Tiles::PictureAtlas
