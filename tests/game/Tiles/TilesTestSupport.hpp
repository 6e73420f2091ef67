/*
 * Builds a whole game for each test and lets the test drive it by kinds and frames. SetUp
 * registers the templates, builds the scene, joins board and game system to each other, gives both
 * the recording audio, and then runs one frame. A test calls Load, collects pieces, steps frames,
 * and reads the tray, the triggered sounds, the collected end conditions or the captured log
 * lines. The engine, physics and piece looks are global state, so they are reset both before and
 * after each test.
 */
#pragma once
// A clean engine per test with the game's templates and scene, a game system on it, an
// audio service that records what was triggered, a settable clock, and the engine's log
// captured. Frames are stepped with a fixed delta.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Random.hpp"
#include "Pemble/Shared/RUVO/Tracking/ITimeProvider.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Gameplay/LevelScene.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/View/BasicPieceView.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace TilesTest {

using namespace Pemble::Tiles;

// Every trigger in order: ids as numbers, names as texts.
class RecordingAudio final : public Vaula::IVaulaAudioService {
public:
    using Entry = std::variant<int, std::string>;
    std::vector<Entry> triggered;

    // Packs are ignored: a trigger is recorded whether or not a pack that could play it was added.
    void AddSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void RemoveSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void TriggerEvent(const std::string& id) override { triggered.emplace_back(id); }
    // The object is dropped, so a trigger on an object and one without it look the same to Count.
    void TriggerEvent(const std::string& id, Engine::GameObject&) override { triggered.emplace_back(id); }
    void TriggerEvent(int id) override { triggered.emplace_back(id); }
    void TriggerEvent(int id, Engine::GameObject&) override { triggered.emplace_back(id); }

    // Counts number entries only. The held type is checked before std::get, which throws on the
    // wrong alternative. With 7, "RewardPop", 7 recorded, Count(7) is 2.
    int Count(const int id) const {
        int n = 0;
        for (const Entry& e : triggered) {
            n += std::holds_alternative<int>(e) && std::get<int>(e) == id ? 1 : 0;
        }
        return n;
    }
    // Counts text entries by exact match. An event triggered by its number is not found here under
    // a name.
    int Count(const std::string& name) const {
        int n = 0;
        for (const Entry& e : triggered) {
            n += std::holds_alternative<std::string>(e) && std::get<std::string>(e) == name ? 1 : 0;
        }
        return n;
    }
};

// Time stands still until a test writes seconds; stepping frames does not move it. The fixture
// shares this object with the game system, so a change made through clock_ reaches the game too.
class FakeClock final : public Vesk::Pemble::Shared::ITimeProvider {
public:
    std::int64_t seconds = 1000;
    std::int64_t GetCurrentTimeInSeconds() const override { return seconds; }
    std::int64_t GetCurrentTimeInMilliseconds() const override { return seconds * 1000; }
    // Not tied to seconds: a default DateTime comes back however far a test moves the clock.
    Runtime::DateTime GetCurrentDateTimeUtc() const override { return Runtime::DateTime(); }
    Runtime::DayOfWeek GetDayOfWeek(const Runtime::DateTime& date) const override { return date.DayOfWeek(); }
    // False for each day, Saturday and Sunday included, so weekend rules stay off.
    bool IsWeekend(Runtime::DayOfWeek) const override { return false; }
    Runtime::TimeSpan GetTimeSinceStartup() const override { return Runtime::TimeSpan(); }
};

// Collects log lines for as long as it lives and keeps the console quiet meanwhile. The handler is
// bound to this object's address, which is why copying is deleted: a copy would carry a handler
// that still writes into the first object.
class LogCapture {
public:
    LogCapture() {
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceivedThreaded.Add(handler_);
    }
    // Unsubscribes before the members go, so no later log line is written into a destroyed vector.
    ~LogCapture() {
        Engine::Debug::logMessageReceivedThreaded.Remove(handler_);
        Engine::Debug::SetConsoleOutput(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> lines;
    // Needs the whole line to be equal; use ContainsPart when only a fragment is known.
    bool Contains(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool ContainsPart(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&part](const std::string& line) { return line.find(part) != std::string::npos; });
    }

private:
    using Handler = Runtime::Event<const std::string&, const std::string&, Engine::LogType>::Handler;
    // Kept as a member so that Remove gets the same handler that Add was given.
    Handler handler_ = Handler::Bind<&LogCapture::OnLog>(this);
    void OnLog(const std::string& line, const std::string&, Engine::LogType) { lines.push_back(line); }
};

// A to G are Kind(0) to Kind(6); a test that needs further kinds calls Kind with a higher index.
inline Tag Kind(const int index) { return BasicKind(index); }
inline const Tag A = BasicKind(0);
inline const Tag B = BasicKind(1);
inline const Tag C = BasicKind(2);
inline const Tag D = BasicKind(3);
inline const Tag E = BasicKind(4);
inline const Tag F = BasicKind(5);
inline const Tag G = BasicKind(6);

// A level made in code: (kind, count) pieces and (kind, amount) goals.
inline std::shared_ptr<LevelConfig> MakeLevel(const std::vector<std::pair<Tag, int>>& pieces,
                                              const std::vector<std::pair<Tag, int>>& goals, const float time = 120.0f) {
    auto level = std::make_shared<LevelConfig>();
    level->name = "test_level";
    for (const auto& [kind, count] : pieces) {
        level->Pieces.Add(kind, count);
    }
    for (const auto& [kind, amount] : goals) {
        // Goals keep the given order, and a kind named twice stays two separate goals, since
        // nothing is merged here.
        level->Goals.push_back(LevelGoal{kind, amount, false});
    }
    level->Time = time;
    return level;
}

// The three tiers differ only in their number, which falls from 5 to 4 to 3.
inline StreakConfigPtr ThreeTierStreak() {
    auto streak = std::make_shared<StreakConfig>();
    streak->streakTiers = {StreakTier{Tag::None, 5.0f, nullptr, "RewardPop"},
                           StreakTier{Tag::None, 4.0f, nullptr, "RewardPop"},
                           StreakTier{Tag::None, 3.0f, nullptr, "RewardPop"}};
    return streak;
}

class TilesFixture : public ::testing::Test {
protected:
    // Sixty frames of this delta step about one second.
    static constexpr float Dt = 1.0f / 60.0f;

    void SetUp() override {
        ResetEngine();
        log_.emplace();  // after the reset, which drops log handlers
        // A fixed seed makes random draws repeat from run to run, so a test may rely on the
        // outcome.
        Engine::Random::InitState(1234);
        models_ = PieceTemplates::RegisterAll();
        scene_ = BuildLevelScene();
        clock_ = std::make_shared<FakeClock>();
        // A derived fixture can set streak_, sounds_ or voiceOver_ before it calls this SetUp.
        // Left alone, the streak falls back to three tiers and the two sound collections are
        // passed as null.
        game_ = std::make_unique<GameSystem>(models_, streak_ ? streak_ : ThreeTierStreak(), clock_, sounds_);
        game_->SetBoard(scene_.board.Get());
        // Board and game system point at each other with raw pointers, so both must be joined
        // before Init and the first frame.
        scene_.board->SetGameSystem(game_.get());
        scene_.board->SetAudioServiceForSlots(&audio_);
        game_->Init(std::make_shared<GameplayConfig>(), scene_.hud.Get(), &audio_, voiceOver_);
        // Each end is appended instead of overwriting the last one, so a test can also see that a
        // game ended twice or not at all.
        game_->OnGameEnd += Runtime::Event<EndGameCondition>::Handler(
            [this](EndGameCondition condition) { ends_.push_back(condition); });
        // One frame first, so routines started from the test see this frame's delta.
        Engine::RunFrame(Dt);
    }

    // The game system goes first, while the engine state and the scene it was wired to have not
    // been reset yet.
    void TearDown() override {
        game_.reset();
        ResetEngine();
    }

    static void ResetEngine() {
        Engine::Reset();
        Engine::Physics::Reset();
        PieceLooks::Reset();
    }

    void Load(std::shared_ptr<LevelConfig> level) {
        game_->LoadLevel(std::move(level));
        // The goals are read back from the game because level was moved from in the line above and
        // is empty by now.
        scene_.hud->SetupGoals(*game_->CurrentLevel());
    }

    static void Frames(const int count, const float dt = Dt) {
        for (int i = 0; i < count; ++i) {
            Engine::RunFrame(dt);
        }
    }

    // The first piece of the kind that is still in the pile.
    BasicPieceView& PilePiece(const Tag kind) {
        for (PieceView* view : game_->GetPieceViewsByTag(ToInt(kind), true)) {
            // Views of the kind that are not a BasicPieceView are passed over.
            if (auto* basic = dynamic_cast<BasicPieceView*>(view)) {
                return *basic;
            }
        }
        // A missing piece is an error in the test's level, so it fails with a message here and
        // callers can use the reference without a check.
        throw std::runtime_error("no piece of that kind in the pile");
    }
    // A tap that collects the first pile piece of the kind.
    void Collect(const Tag kind) { game_->TryCollectPiece(PilePiece(kind)); }
    // The kinds in the tray, left to right (None for an empty slot).
    std::vector<Tag> Tray() const {
        // The result has one entry per slot, empty ones included, so an index in it is a slot
        // index.
        std::vector<Tag> kinds;
        for (int i = 0; i < scene_.board->SlotCount(); ++i) {
            const PieceView* view = scene_.board->PieceAt(i);
            kinds.push_back(view != nullptr ? view->GetTag() : Tag::None);
        }
        return kinds;
    }

    PieceModelCollectionPtr models_;
    StreakConfigPtr streak_;
    PieceSoundCollectionPtr sounds_;
    BoosterVoiceOverSoundCollectionPtr voiceOver_;
    LevelScene scene_;
    // Board and game hold this object's address, so it has to live as long as they use it.
    RecordingAudio audio_;
    std::shared_ptr<FakeClock> clock_;
    std::unique_ptr<GameSystem> game_;
    std::vector<EndGameCondition> ends_;
    // Optional so that capturing can start inside SetUp, after the reset, and not when the fixture
    // is constructed.
    std::optional<LogCapture> log_;
};

}  // namespace TilesTest
