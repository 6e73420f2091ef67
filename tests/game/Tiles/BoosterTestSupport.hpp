#pragma once
// The Tiles fixture with the booster templates in the piece collection, and pieces
// placed by hand where a test needs them, resting on the board under the real physics.
#include <memory>

#include "Engine/Physics.hpp"
#include "Engine/Transform.hpp"
#include "Pemble/Tiles/Boosters/BoosterTemplates.hpp"
#include "TilesTestSupport.hpp"

namespace TilesTest {

class BoosterFixture : public TilesFixture {
protected:
    void SetUp() override {
        TilesFixture::SetUp();
        models_ = BoosterTemplates::RegisterAll(*models_);
        game_.reset();
        game_ = std::make_unique<GameSystem>(models_, streak_ ? streak_ : ThreeTierStreak(), clock_, sounds_);
        game_->SetBoard(scene_.board.Get());
        scene_.board->SetGameSystem(game_.get());
        game_->Init(std::make_shared<GameplayConfig>(), scene_.hud.Get(), &audio_, voiceOver_);
        game_->OnGameEnd += Runtime::Event<EndGameCondition>::Handler(
            [this](EndGameCondition condition) { ends_.push_back(condition); });
    }

    // A level with these goals and no pieces; the test places its own.
    void LoadEmpty(const std::vector<std::pair<Tag, int>>& goals = {}) { Load(MakeLevel({}, goals)); }

    // A piece of the kind at the point, known to the physics world at once.
    template <typename View = PieceView>
    View& Place(const Tag tag, const Engine::Vector3& position) {
        PieceView& view = game_->SpawnPieceByTag(tag, position);
        Engine::Physics::SyncTransforms();
        return dynamic_cast<View&>(view);
    }

    // Frames until the pile rests (a fixed count: the same steps give the same pile).
    static void Settle(const int frames = 90) { Frames(frames); }
};

}  // namespace TilesTest
