// tiles_demo: the game core, played by a script.
//
//   tiles_demo [--level FILE] [--screenshot FILE.png]
//
// Loads a level, spawns its pieces into the pile and lets them settle; then collects
// pieces by kind: each goes after the run of its kind in the tray, a run of three clears
// 0.21 s after the piece that made it, the goals count down, the streak tier rises and
// the last goal wins. A second run fills the tray with seven kinds and no run: lost.
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Engine/EngineLoop.hpp"
#include "Engine/Physics.hpp"
#include "Engine/Random.hpp"
#include "Engine/RenderBackend.hpp"
#include "Engine/RenderSystem.hpp"
#include "Engine/Time.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/Window.hpp"
#include "Pemble/Tiles/Boosters/BoosterTemplates.hpp"
#include "Pemble/Tiles/Gameplay/Board.hpp"
#include "Pemble/Tiles/Gameplay/GameSystem.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/Gameplay/LevelScene.hpp"
#include "Pemble/Tiles/Gameplay/StreakConfig.hpp"
#include "Pemble/Tiles/Pieces/PieceLooks.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Pemble/Tiles/Util/TimerText.hpp"
#include "Pemble/Tiles/View/BasicPieceView.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/Components/IVaulaAudioService.hpp"

namespace {

using namespace Pemble::Tiles;

// Plays levels without a player and prints how tray, goals and streak respond. Each scenario
// builds a Session, takes pieces straight from the pile by tag, and steps frames so that the board
// can resolve runs. End conditions are recorded in the session by an event handler, and the win
// and loss scenarios judge themselves by that record. Frames go through the session, which steps
// engine and game together. Engine state is shared by the whole process, so a scenario tears its
// session down and resets the engine before the next one starts.
constexpr float Dt = 1.0f / 60.0f;
const std::string Assets = VESK_ASSETS_DIR;

// Prints what the game asks to be played.
class PrintingAudio final : public Vaula::IVaulaAudioService {
public:
    void AddSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void RemoveSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void TriggerEvent(const std::string& id) override { std::printf("      sound \"%s\"\n", id.c_str()); }
    void TriggerEvent(const std::string& id, Engine::GameObject&) override { TriggerEvent(id); }
    // Named sounds are printed unconditionally, numeric ones only with verbose set, which keeps
    // the tray log readable.
    void TriggerEvent(int id) override {
        if (verbose) {
            std::printf("      sound %d\n", id);
        }
    }
    void TriggerEvent(int id, Engine::GameObject&) override { TriggerEvent(id); }
    bool verbose = false;
};

// Writes one entry per slot from left to right, with an underscore for an empty one: two pieces of
// kind A on a four-slot board would read "[A A _ _]".
std::string TrayText(const Board& board) {
    std::string text = "[";
    for (int i = 0; i < board.SlotCount(); ++i) {
        const PieceView* view = board.PieceAt(i);
        text += i > 0 ? " " : "";
        text += view != nullptr ? TagName(view->GetTag()) : "_";
    }
    return text + "]";
}

std::string GoalText(const GameSystem& game) {
    std::string text;
    for (const LevelGoal& goal : game.GetGoalKeeper().Goals()) {
        text += TagName(goal.Tag) + " " + std::to_string(goal.Amount) + "  ";
    }
    return text.empty() ? "(none)" : text;
}

// Lives on the heap and must not move: the event handlers hold its address, and the game holds
// that of its audio member.
struct Session {
    LevelScene scene;
    std::unique_ptr<GameSystem> game;
    PrintingAudio audio;
    // A list instead of a flag, so that a scenario can demand exactly one end of the right sort.
    std::vector<EndGameCondition> ends;
    int frame = 0;

    // No component steps the game here, so this loop must do it after each engine frame. Calling
    // RunFrame directly would leave the game behind and the frame number in the log wrong.
    void Frames(const int n) {
        for (int i = 0; i < n; ++i) {
            Engine::RunFrame(Dt);
            game->UpdateTimer();
            ++frame;
        }
    }

    // Returns the first piece of the kind that is a BasicPieceView, or null. The cast filters out
    // other views, since the callers need that type for collecting.
    BasicPieceView* PilePiece(const Tag kind) const {
        for (PieceView* view : game->GetPieceViewsByTag(ToInt(kind), true)) {
            if (auto* basic = dynamic_cast<BasicPieceView*>(view)) {
                return basic;
            }
        }
        return nullptr;
    }

    // Collects one piece of the kind and follows the tray until its check has run.
    void CollectAndWatch(const Tag kind) {
        // A kind that has run out is passed over quietly, which lets Win repeat a fixed pattern
        // until the pile is empty.
        BasicPieceView* piece = PilePiece(kind);
        if (piece == nullptr) {
            return;
        }
        // Taken before the tap, as the reference for telling below whether a run was cleared.
        const int before = scene.board->FullSlotCount();
        game->TryCollectPiece(*piece);
        std::printf("  frame %4d  tap %-15s tray %s\n", frame, TagName(kind).c_str(), TrayText(*scene.board).c_str());
        float elapsed = 0.0f;
        int waited = 0;
        // The cap of 60 frames, one second, keeps the script from hanging if the check stays
        // pending.
        while (scene.board->IsCheckPending() && waited < 60) {
            Frames(1);
            elapsed += Engine::Time::deltaTime();
            ++waited;
        }
        // An added piece alone leaves before + 1 in the tray. With two of a kind there, before is
        // 2: the third makes 3, and clearing the run brings it to 0, which is below 3.
        if (scene.board->FullSlotCount() < before + 1) {
            // Both printed figures are one frame more than the loop stepped. At 1/60 s a frame,
            // 0.21 s is 12.6 frames, so 13 frame times, about 0.2167 s, are the first to reach it.
            std::printf("  frame %4d  cleared: %d frame times since the tap sum to %.8f s >= 0.2f + 0.01f = %.8f  tray %s\n", frame, waited + 1,
                        static_cast<double>(elapsed + Dt), static_cast<double>(Board::CollectDuration + Board::MatchDelay), TrayText(*scene.board).c_str());
            std::printf("              goals %s  streak tier %d\n", GoalText(*game).c_str(), game->CurrentTier());
        }
    }
};

// Returns a session with the level loaded and the pile at rest. Callers install a render backend
// beforehand. The order matters: board and system are linked before Init, and handlers are
// attached before the level loads.
std::unique_ptr<Session> StartSession(const std::shared_ptr<const LevelConfig>& level) {
    auto session = std::make_unique<Session>();
    PieceLooks::Reset();
    const PieceModelCollectionPtr models = BoosterTemplates::RegisterAll(*PieceTemplates::RegisterAll());
    session->scene = BuildLevelScene();
    StreakConfig streakConfig = StreakConfig::Load(Assets + "/tuning/streak.json");
    const GoalSpriteCollection pictures = GoalSpriteCollection::RewardPictures();
    // The lambda borrows a local collection, so it must not be kept beyond this function. The
    // config stays mutable until the sprites are in, then moves into a shared const object.
    streakConfig.AssignRewardSprites([&pictures](const Tag kind) { return pictures.Sprites.Item(kind).sprite; });
    const auto streak = std::make_shared<const StreakConfig>(std::move(streakConfig));
    const auto sounds =
        std::make_shared<const PieceSoundCollection>(PieceSoundCollection::Load(Assets + "/tuning/piece_sounds.json"));
    session->game = std::make_unique<GameSystem>(models, streak, nullptr, sounds);
    GameSystem& game = *session->game;
    game.SetBoard(session->scene.board.Get());
    session->scene.board->SetGameSystem(&game);
    session->scene.board->SetAudioServiceForSlots(&session->audio);
    game.Init(std::make_shared<const GameplayConfig>(GameplayConfig::Load(Assets + "/tuning/gameplay.json")),
              session->scene.hud.Get(), &session->audio, nullptr);
    // The handlers capture the Session address, not the unique_ptr: the pointer is moved out on
    // return, while the object stays where it is.
    Session* raw = session.get();
    game.OnGameEnd += Runtime::Event<EndGameCondition>::Handler([raw](const EndGameCondition condition) {
        raw->ends.push_back(condition);
        std::printf("  frame %4d  *** level ends: %s ***\n", raw->frame, Runtime::EnumName(condition).c_str());
        // Pausing does not stop the script. The scenario loops end because they look at the
        // recorded ends.
        raw->game->Pause(true);
    });
    game.OnPieceAdded += Runtime::Event<Tag>::Handler([raw](const Tag kind) { raw->scene.hud->AddToGoal(kind); });
    game.OnPieceRemoved += Runtime::Event<Tag>::Handler([raw](const Tag kind) { raw->scene.hud->RemoveFromGoal(kind); });
    game.LoadLevel(level);
    // "level_016" shows as "Level 16", as the level controller passes the level's number.
    const std::string digits = level->name.substr(level->name.find_last_of('_') + 1);
    // atoi drops the leading zeros. For a name without an underscore, npos + 1 wraps to 0 and the
    // whole name is used, giving 0 unless it starts with a number.
    session->scene.hud->SetLevel(std::to_string(std::atoi(digits.c_str())));
    session->scene.hud->SetupGoals(*level);
    std::printf("  spawned %d pieces of %d kinds into the pile; time %s; goals %s\n", game.ViewsCount(),
                level->Pieces.Count(), TimerText::ToString(level->Time).c_str(), GoalText(game).c_str());
    session->Frames(150);  // the pile falls and settles
    return session;
}

// Returns 0 for success and 1 otherwise, ready to be combined into the exit status.
int Win(const std::shared_ptr<const LevelConfig>& level) {
    std::printf("\n== %s: collect by kind until the last goal ==\n", level->name.c_str());
    std::unique_ptr<Session> session = StartSession(level);
    // Goal kinds first, two of a kind interleaved with another kind, so the tray shows
    // pieces placed after the run of their own kind.
    std::vector<Tag> order;
    for (const LevelGoal& goal : level->Goals) {
        order.push_back(goal.Tag);
    }
    // Kinds that are no goal follow the goal kinds, and the search keeps a goal kind from being
    // listed twice.
    for (const auto& [kind, count] : level->Pieces) {
        if (std::find(order.begin(), order.end(), kind) == order.end()) {
            order.push_back(kind);
        }
    }
    // Kinds are played in pairs, so k + 1 must exist: four kinds give the pairs 0-1 and 2-3.
    for (std::size_t k = 0; k + 1 < order.size() && session->ends.empty(); k += 2) {
        const Tag first = order[k];
        const Tag second = order[k + 1];
        // Each round takes up to three of either kind, so twelve rounds cover 36 pieces per kind.
        for (int round = 0; round < 12 && session->ends.empty(); ++round) {
            // Trace with kinds A and B: the tray grows to A A B, the third A clears its run and
            // leaves B, and two more B clear the rest. A full round thus never holds more than
            // four pieces and ends where it began.
            for (const Tag kind : {first, first, second, first, second, second}) {
                // The last goal can fall in the middle of a round, so the end is checked before
                // each tap.
                if (!session->ends.empty()) {
                    break;
                }
                session->CollectAndWatch(kind);
            }
            if (session->PilePiece(first) == nullptr && session->PilePiece(second) == nullptr) {
                break;
            }
        }
    }
    std::printf("  timer %s, max streak tier %d\n", TimerText::ToString(session->game->Timer()).c_str(),
                session->game->MaxTier());
    // No end at all, a loss, or more than one end all fail this comparison.
    const bool won = session->ends == std::vector<EndGameCondition>{EndGameCondition::Win};
    // The game lets go of its level while the scene still exists; then the session is destroyed,
    // and the engine is reset last.
    session->game->Teardown();
    session.reset();
    Engine::Reset();
    return won ? 0 : 1;
}

// Takes one piece of each kind, so no three can match and the tray fills up. The level therefore
// needs at least as many kinds as the tray has slots.
int Lose(const std::shared_ptr<const LevelConfig>& level) {
    std::printf("\n== %s: seven kinds, no run ==\n", level->name.c_str());
    std::unique_ptr<Session> session = StartSession(level);
    int collected = 0;
    for (const auto& [kind, count] : level->Pieces) {
        if (collected == session->scene.board->SlotCount() || !session->ends.empty()) {
            break;
        }
        session->CollectAndWatch(kind);
        ++collected;
    }
    // Only running out of space counts; a level that ended in another way fails the scenario.
    const bool lost = session->ends == std::vector<EndGameCondition>{EndGameCondition::LoseOutOfSpace};
    session->game->Teardown();
    session.reset();
    Engine::Reset();
    return lost ? 0 : 1;
}

// Uses a real offscreen window instead of the null backend, because there has to be a picture to
// save. The window is declared before the session and so outlives it.
int Screenshot(const std::shared_ptr<const LevelConfig>& level, const std::string& path) {
    Engine::WindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    Engine::Window window(options);
    window.Install();
    Engine::UI::UiSystem::Install();
    std::unique_ptr<Session> session = StartSession(level);
    // A few pieces in the tray so the picture shows it in use.
    int taken = 0;
    for (const auto& [kind, count] : level->Pieces) {
        if (taken >= 4) {
            break;
        }
        if (BasicPieceView* piece = session->PilePiece(kind)) {
            session->game->TryCollectPiece(*piece);
            ++taken;
        }
        // Holds only after the very first piece, so that kind is taken twice and the next two
        // once: A A B C, four pieces and no run that would clear before the picture.
        if (taken == 1) {
            if (BasicPieceView* piece = session->PilePiece(kind)) {
                session->game->TryCollectPiece(*piece);
                ++taken;
            }
        }
    }
    // 40 frames are about 0.67 s, well past the 0.2 s collect time, so the pieces have reached
    // their slots.
    session->Frames(40);
    window.RequestScreenshot(path);
    // The request is served by the next drawn frame, so one more has to run before the result is
    // read.
    session->Frames(1);
    const bool ok = window.lastScreenshotResult().value_or(false);
    std::printf("screenshot %s: %s\n", path.c_str(), ok ? "written" : window.renderer().lastError().c_str());
    session->game->Teardown();
    session.reset();
    Engine::Reset();
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string levelPath = Assets + "/levels/level_004.json";
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
            levelPath = argv[++i];
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            std::fprintf(stderr, "usage: tiles_demo [--level FILE] [--screenshot FILE.png]\n");
            return 2;
        }
    }
    try {
        // A fixed seed makes the random draws repeat from run to run. It is set once, so the
        // losing run continues the sequence the winning run left.
        Engine::Random::InitState(2026);
        const std::shared_ptr<const LevelConfig> level = LevelLibrary::LoadFile(levelPath);
        // Returns before the null backend is set up, since the screenshot path installs its own
        // window.
        if (!screenshot.empty()) {
            return Screenshot(level, screenshot);
        }
        Engine::NullRenderBackend nullBackend;
        Engine::RenderSystem::Instance().Install();
        Engine::RenderSystem::Instance().SetBackend(&nullBackend);
        const int won = Win(level);
        // The loss has its own level, whatever --level names, as that one may have too few kinds.
        const std::shared_ptr<const LevelConfig> crowded = LevelLibrary::LoadFile(Assets + "/levels/level_022.json");
        const int lost = Lose(crowded);
        // The backend is a local of this block, so the render system must drop its pointer before
        // the block ends.
        Engine::RenderSystem::Instance().SetBackend(nullptr);
        std::printf("\nwin: %s, loss for space: %s\n", won == 0 ? "yes" : "NO", lost == 0 ? "yes" : "NO");
        // Both scenarios have run by now; the bitwise or gives 0 only if both returned 0.
        return won | lost;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tiles_demo: %s\n", error.what());
        return 1;
    }
}
