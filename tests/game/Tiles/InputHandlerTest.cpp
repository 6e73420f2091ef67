// Touch input through the real engine: scripted taps at screen points go through the
// input stage, a sphere cast from the level camera into the physics world and the game
// system, frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "Engine/Input.hpp"
#include "Engine/ScriptedInput.hpp"
#include "Pemble/Tiles/Boosters/BombBoosterView.hpp"
#include "Pemble/Tiles/Boosters/FreezeTimeBoosterView.hpp"
#include "Pemble/Tiles/Input/InputHandler.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/Sounds/VaulaEventsEnums.hpp"
#include "BoosterTestSupport.hpp"

namespace {

using namespace TilesTest;
using Engine::ScriptedInput;
using Vaula::Common::VaulaEventsEnums;

class InputHandlerTest : public BoosterFixture {
protected:
    void SetUp() override {
        BoosterFixture::SetUp();
        input_.Init(scene_.camera.Get(), game_.get(), std::make_shared<GameplayConfig>(), &audio_, sounds_,
                    1 << PieceTemplates::PiecesLayer);
        input_.OnEndGameDebug += Runtime::Event<EndGameCondition>::Handler(
            [this](EndGameCondition condition) { debugEnds_.push_back(condition); });
    }
    void TearDown() override {
        for (const auto& script : scripts_) {
            Engine::Input::RemoveSource(script.get());
        }
        BoosterFixture::TearDown();
    }

    // One frame of the level: the engine's frame, then the input step.
    void Play(const int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Engine::RunFrame(Dt);
            input_.Update();
        }
    }
    ScriptedInput& Script() {
        scripts_.push_back(std::make_unique<ScriptedInput>());
        Engine::Input::AddSource(scripts_.back().get());
        return *scripts_.back();
    }
    glm::vec2 ScreenPoint(const PieceView& piece) const {
        const Engine::Vector3 p = scene_.camera->WorldToScreenPoint(piece.transform().position());
        return {p.x, p.y};
    }
    // A finger on the piece from the next frame, lifted after `hold` frames.
    void Tap(const PieceView& piece, const int hold) {
        Script().Tap(ScriptedInput::At::Frame(0), ScreenPoint(piece), ScriptedInput::Span::Frames(hold));
    }
    void Key(const Engine::KeyCode key) { Script().Key(ScriptedInput::At::Frame(0), key); }
    int PressSounds() const { return audio_.Count(ToInt(VaulaEventsEnums::Piece_Press)); }

    InputHandler input_;
    std::vector<EndGameCondition> debugEnds_;
    std::vector<std::unique_ptr<ScriptedInput>> scripts_;
};

// The finger lands (press sound), is held (press sound again, the piece enlarged) and
// lifts on the piece: it goes to the tray.
TEST_F(InputHandlerTest, ATapPlaysThePressSoundTwiceHighlightsAndCollects) {
    LoadEmpty();
    PieceView& piece = Place(A, {0.0f, 0.55f, 0.0f});
    Place(B, {2.5f, 0.55f, 2.5f});
    Settle();
    Tap(piece, 2);
    Play();
    EXPECT_EQ(PressSounds(), 1);
    EXPECT_EQ(input_.LastPieceView(), nullptr);
    Play();
    EXPECT_EQ(PressSounds(), 2);
    EXPECT_EQ(input_.LastPieceView(), &piece);
    EXPECT_FLOAT_EQ(piece.transform().localScale().x, 1.1f);
    Play();
    EXPECT_EQ(input_.LastPieceView(), nullptr);
    EXPECT_EQ(Tray()[0], A);
    EXPECT_EQ(PressSounds(), 2);
}

TEST_F(InputHandlerTest, APressSoundComesFromTheKindsSoundsWhenItHasOne) {
    auto sounds = std::make_shared<PieceSoundCollection>();
    sounds->Sounds.Add(A, PieceSoundCollection::PieceAudioEvents{"PressA", std::nullopt, std::nullopt});
    input_.Init(scene_.camera.Get(), game_.get(), nullptr, &audio_, sounds, 1 << PieceTemplates::PiecesLayer);
    LoadEmpty();
    PieceView& piece = Place(A, {0.0f, 0.55f, 0.0f});
    Settle();
    Tap(piece, 2);
    Play(3);
    EXPECT_EQ(audio_.Count(std::string("PressA")), 2);
    EXPECT_EQ(PressSounds(), 0);
}

TEST_F(InputHandlerTest, ReleasingOnABoosterFiresItAndNeverTraysIt) {
    Load(MakeLevel({}, {}, 30.0f));
    Engine::Ref<PieceView> freeze = &Place(Tag::TimeFreeze, {0.0f, 0.55f, 0.0f});
    Place(B, {2.5f, 0.55f, 2.5f});
    Settle();
    Tap(*freeze, 2);
    Play(3);
    EXPECT_FALSE(freeze);
    EXPECT_TRUE(game_->IsTimeFrozen());
    EXPECT_EQ(Tray()[0], Tag::None);
}

// The finger lands on A and slides onto B: A is highlighted first, then B with its own
// press sound, and B is the one collected.
TEST_F(InputHandlerTest, SlidingFromOnePieceToAnotherMovesTheHighlightAndCollectsTheLast) {
    LoadEmpty();
    PieceView& a = Place(A, {-1.0f, 0.55f, 0.0f});
    PieceView& b = Place(B, {1.0f, 0.55f, 0.0f});
    Settle();
    Script().Drag(ScriptedInput::At::Frame(0), ScreenPoint(a), ScreenPoint(b), ScriptedInput::Span::Frames(20));
    Play(2);
    EXPECT_EQ(input_.LastPieceView(), &a);
    Play(22);
    EXPECT_EQ(Tray()[0], B);
    EXPECT_FLOAT_EQ(a.transform().localScale().x, 1.0f);
    EXPECT_EQ(game_->CountPieceViewsByTag(ToInt(A)), 1);
    EXPECT_GE(PressSounds(), 3);  // A lands and is highlighted; B is highlighted
}

// With the hunter running, a hunted piece behind another is reached through it and goes
// straight to the tray; the piece in front (a booster here) is not touched.
TEST_F(InputHandlerTest, TheHunterReachesAHuntedPieceHiddenBehindAnother) {
    LoadEmpty();
    PieceView& hidden = Place(A, {0.0f, 0.55f, 0.0f});
    Settle();
    game_->ActivateHunter(5.0f, 3);
    ASSERT_TRUE(game_->IsHunted(hidden.ActorId()));
    // A booster held in the air between the camera and the hunted piece.
    const Engine::Vector3 eye = scene_.camera->transform().position();
    Engine::Ref<PieceView> front = &Place(Tag::TimeFreeze, glm::mix(hidden.transform().position(), eye, 0.35f));
    front->rigidbody()->SetIsKinematic(true);
    Engine::Physics::SyncTransforms();
    Tap(hidden, 2);
    Play(3);
    EXPECT_EQ(Tray()[0], A);
    EXPECT_TRUE(front);
    EXPECT_FALSE(game_->IsTimeFrozen());
    EXPECT_FALSE(game_->IsHunted(hidden.ActorId()));
}

TEST_F(InputHandlerTest, WithTheHunterATapOnAPieceNotHuntedIsNormalInput) {
    LoadEmpty();
    PieceView& hunted = Place(A, {-2.0f, 0.55f, 0.0f});
    Settle();
    game_->ActivateHunter(5.0f, 3);
    ASSERT_TRUE(game_->IsHunted(hunted.ActorId()));
    Engine::Ref<PieceView> other = &Place(Tag::Bomb, {2.0f, 0.55f, 0.0f});
    Settle(10);
    Tap(*other, 2);
    Play(3);
    EXPECT_FALSE(other);  // the bomb fired as it would without the hunter
    EXPECT_TRUE(game_->IsHunted(hunted.ActorId()));
    EXPECT_EQ(Tray()[0], Tag::None);
}

TEST_F(InputHandlerTest, WithoutTheHunterThePieceInFrontIsTheOneTouched) {
    Load(MakeLevel({}, {}, 30.0f));
    PieceView& behind = Place(A, {0.0f, 0.55f, 0.0f});
    Settle();
    const Engine::Vector3 eye = scene_.camera->transform().position();
    Engine::Ref<PieceView> front = &Place(Tag::TimeFreeze, glm::mix(behind.transform().position(), eye, 0.35f));
    front->rigidbody()->SetIsKinematic(true);
    Engine::Physics::SyncTransforms();
    Tap(behind, 2);
    Play(3);
    EXPECT_FALSE(front);
    EXPECT_EQ(Tray()[0], Tag::None);
}

// --- Development keys ---

struct KeyCase {
    Engine::KeyCode key;
    bool developmentSetting;
    bool inputEnabled;
    int debugEnds;     // OnEndGameDebug raised
    int boostersMade;  // boosters spawned
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << "key " << static_cast<int>(c.key) << (c.developmentSetting ? ", development" : ", player's build")
         << (c.inputEnabled ? ", input on" : ", input off");
}

class DevelopmentKeyTest : public InputHandlerTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DevelopmentKeyTest, KeysWorkOnlyWithTheDevelopmentSettingAndInputOn) {
    const KeyCase& c = GetParam();
    LoadEmpty();
    Place(B, {0.0f, 0.55f, 0.0f});
    input_.SetDevelopmentKeysEnabled(c.developmentSetting);
    input_.SetInputEnabled(c.inputEnabled);
    const int before = game_->ViewsCount();
    Key(c.key);
    Play(2);
    EXPECT_EQ(static_cast<int>(debugEnds_.size()), c.debugEnds);
    EXPECT_EQ(game_->ViewsCount() - before, c.boostersMade);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DevelopmentKeyTest,
    ::testing::Values(KeyCase{Engine::KeyCode::W, true, true, 1, 0}, KeyCase{Engine::KeyCode::L, true, true, 1, 0},
                      KeyCase{Engine::KeyCode::Digit1, true, true, 0, 1},
                      KeyCase{Engine::KeyCode::Digit7, true, true, 0, 1},
                      // A player's build: the keys do nothing.
                      KeyCase{Engine::KeyCode::W, false, true, 0, 0},
                      KeyCase{Engine::KeyCode::Digit1, false, true, 0, 0},
                      // Input disabled: nothing, development setting or not.
                      KeyCase{Engine::KeyCode::W, true, false, 0, 0},
                      KeyCase{Engine::KeyCode::Digit3, true, false, 0, 0}));

TEST_F(InputHandlerTest, WinAndLoseKeysRaiseTheirConditions) {
    LoadEmpty();
    input_.SetDevelopmentKeysEnabled(true);
    Key(Engine::KeyCode::W);
    Play(2);
    Key(Engine::KeyCode::L);
    Play(2);
    EXPECT_EQ(debugEnds_, (std::vector<EndGameCondition>{EndGameCondition::Win, EndGameCondition::LoseOutOfTime}));
}

TEST_F(InputHandlerTest, ADigitKeySpawnsItsBoosterAtTheSpawnPoint) {
    LoadEmpty();
    input_.SetDevelopmentKeysEnabled(true);
    Key(Engine::KeyCode::Digit1);
    Play(1);
    ASSERT_EQ(game_->ViewsCount(), 1);
    EXPECT_EQ(game_->Views()[0]->GetTag(), Tag::Bomb);
    EXPECT_NE(dynamic_cast<BombBoosterView*>(game_->Views()[0].Get()), nullptr);
    EXPECT_EQ(audio_.Count(ToInt(VaulaEventsEnums::Ui_Show)), 1);
}

// A player's build leaves the keys off until the development setting turns them on.
TEST_F(InputHandlerTest, TheDevelopmentKeysAreOffUnlessThisIsADevelopmentBuild) {
#ifdef DEVELOPMENT_BUILD
    EXPECT_TRUE(InputHandler().DevelopmentKeysEnabled());
#else
    EXPECT_FALSE(InputHandler().DevelopmentKeysEnabled());
#endif
}

TEST_F(InputHandlerTest, TheRestartKeyLoadsTheLevelAgainInPlace) {
    Load(MakeLevel({{A, 3}, {B, 3}}, {}));
    Collect(A);
    input_.SetDevelopmentKeysEnabled(true);
    const std::int32_t firstId = game_->Views()[0]->ActorId();
    Key(Engine::KeyCode::R);
    Play(2);
    EXPECT_EQ(game_->ViewsCount(), 6);
    EXPECT_GT(game_->Views()[0]->ActorId(), firstId);
}

TEST_F(InputHandlerTest, DisabledInputIgnoresTaps) {
    LoadEmpty();
    PieceView& piece = Place(A, {0.0f, 0.55f, 0.0f});
    Settle();
    input_.SetInputEnabled(false);
    Tap(piece, 2);
    Play(3);
    EXPECT_EQ(PressSounds(), 0);
    EXPECT_EQ(Tray()[0], Tag::None);
}

}  // namespace
