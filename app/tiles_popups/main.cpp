// tiles_popups: the level controller played by a script, headless, with the popups on an
// offscreen window.
//
//   tiles_popups OUT_DIR
//
// Plays level_013 to a full tray and takes "offer.png" of the end-of-game offer, buys the
// offer, then wins the level and takes "win.png" of the win popup. The player's state is
// saved under OUT_DIR/state.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Application.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasScaler.hpp"
#include "Engine/UI/UiObjects.hpp"
#include "Engine/UI/UiSystem.hpp"
#include "Engine/Window.hpp"
#include "Pemble/Shared/Audio/IAudioService.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Pemble/Shared/RUVO/Identity/IdentityManagerMock.hpp"
#include "Pemble/Shared/RUVO/Tracking/TrackingTimeUtil.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryStorage.hpp"
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionStorage.hpp"
#include "Pemble/Shared/Services/Life/LifeService.hpp"
#include "Pemble/Shared/Services/Life/LocalLifeStorage.hpp"
#include "Pemble/Shared/Services/Life/TilesLifeConfigProvider.hpp"
#include "Pemble/Shared/Services/Time/TimeService.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Pemble/Tiles/Gameplay/LevelScene.hpp"
#include "Pemble/Tiles/Pieces/PieceTemplates.hpp"
#include "Pemble/Tiles/UI/Popups/EgpPopup.hpp"
#include "Pemble/Tiles/UI/Popups/PopupTemplates.hpp"
#include "Pemble/Tiles/View/BasicPieceView.hpp"

namespace {

using namespace Pemble::Tiles;
using Vesk::Constants::QuorrelItemType;

// Plays one level through the game's own manager, making the moves in code and letting frames run
// between them. The services are made first and handed to the manager, which is then set up; the
// popups get theirs from a container. The first phase takes differing pieces until the level ends,
// and buying the offer puts play back on. The second phase collects goal pieces until the manager
// leaves the Playing state. Both phases act on the same game system and inventory, so the purchase
// has to work for the win to be reached.
constexpr float Dt = 1.0f / 60.0f;

// Stands in the audio slot of both the container and the manager's services, so that neither needs
// sound packs or a device.
class SilentAudio final : public Vesk::Pemble::Shared::IAudioService {
public:
    void AddSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void RemoveSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void TriggerEvent(const std::string&) override {}
    void TriggerEvent(const std::string&, Engine::GameObject&) override {}
    void TriggerEvent(int) override {}
    void TriggerEvent(int, Engine::GameObject&) override {}
    // False means no value was written to the second argument.
    bool GetMixerFloat(const std::string&, float&) override { return false; }
    void SetMixerFloat(const std::string&, float) override {}
    void Setup(std::shared_ptr<Vaula::VaulaInitPack>, std::shared_ptr<Engine::AudioMixer>) override {}
};

class DemoRoot final : public Di::ContextRoot {};

// The scripted waits are counted in these steps: 15 frames are a quarter of a second, 60 a full
// one.
void Frames(const int count) {
    for (int i = 0; i < count; ++i) {
        Engine::RunFrame(Dt);
    }
}

// Takes the first view of the kind that is a BasicPieceView and passes over other view types. True
// means that a piece was tried, not that the game accepted it, since the result of TryCollectPiece
// isn't looked at. False means no such view was found.
bool Collect(GameSystem& game, const Tag kind) {
    for (PieceView* view : game.GetPieceViewsByTag(ToInt(kind), true)) {
        if (dynamic_cast<BasicPieceView*>(view) != nullptr) {
            game.TryCollectPiece(*view);
            return true;
        }
    }
    return false;
}

// Costs one frame of play, because the capture happens in the frame after the request. A result
// that hasn't arrived is reported as a failure along with the renderer's last error.
bool Screenshot(Engine::Window& window, const std::string& path) {
    window.RequestScreenshot(path);
    Frames(1);
    const bool ok = window.lastScreenshotResult().value_or(false);
    std::printf("screenshot %s: %s\n", path.c_str(), ok ? "written" : window.renderer().lastError().c_str());
    return ok;
}

int Run(const std::filesystem::path& out) {
    namespace Shared = Pemble::Shared;
    namespace Sdk = Vesk::Pemble::Shared;
    std::filesystem::create_directories(out);
    // Comes before the storages are made, so they don't read or write the player's real data
    // folder.
    Engine::Application::SetPersistentDataPathForTests((out / "state").string());

    Engine::WindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    Engine::Window window(options);
    window.Install();
    Engine::UI::UiSystem::Install();

    // The piece and popup templates are registered up front; the manager and the popup manager
    // below are given the collections returned here.
    const PieceModelCollectionPtr models = PieceTemplates::RegisterAll();
    const PopupCollection popups = PopupTemplates::RegisterAll();
    const LevelScene scene = BuildLevelScene();
    Engine::GameObject& canvasObject = Engine::UI::CreateUiObject("PopupCanvas");
    Engine::UI::Canvas& canvas = canvasObject.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(20);
    auto& scaler = canvasObject.AddComponent<Engine::UI::CanvasScaler>();
    scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Against the 540 x 960 window this is a scale of 0.75 on both axes, so a 400-unit-wide popup
    // is drawn 300 pixels wide.
    scaler.referenceResolution = Engine::Vector2(720.0f, 1280.0f);
    canvas.UpdateScreenPlacement();

    auto persister = std::make_shared<Shared::LocalPersister>(std::make_shared<Shared::ApplicationPathsProvider>("tiles"));
    auto bus = std::make_shared<Shared::EventService>();
    auto progression = std::make_shared<LevelProgressionStorage>(persister);
    auto lifeConfig = std::make_shared<Shared::TilesLifeConfigProvider>();
    auto lives = std::make_shared<Shared::LifeService>(std::make_shared<Shared::LocalLifeStorage>(persister, lifeConfig), bus,
                                                       std::make_shared<Shared::TimeService>(), progression, lifeConfig);
    auto inventory = std::make_shared<Shared::InventoryProvider<QuorrelItemType>>(
        std::make_shared<Shared::InventoryStorage<QuorrelItemType>>(persister), bus);
    // The coins have to be there before the offer is bought. The count printed at the end shows
    // what is left after the purchase and the win.
    inventory->UpdateItem(Shared::InventoryItem<QuorrelItemType>(QuorrelItemType::QuorrelCurrency, 250), nullptr);
    auto identity = std::make_shared<Sdk::IdentityManagerMock>();
    auto time = std::make_shared<Sdk::TrackingTimeUtil>();
    auto audio = std::make_shared<SilentAudio>();
    auto popupManager = std::make_shared<PopupManager>(
        Engine::Ref<Engine::UI::Canvas>(&canvas), popups,
        std::make_shared<Shared::StackedPanelVisibilityStrategy<PopupId, Shared::PanelBase>>(), bus);
    // No states or transitions are registered on it here; it goes to the manager directly and
    // isn't bound in the container.
    auto stateMachine = std::make_shared<Shared::AppStateMachine>();

    auto container = std::make_shared<Di::Container>(Shared::InjectionContainers::TilesRoot);
    container->Bind<PopupManager>().FromInstance(popupManager);
    container->Bind<Shared::ILifeService>().FromInstance(std::static_pointer_cast<Shared::ILifeService>(lives));
    container->Bind<Shared::IEventService>().FromInstance(std::static_pointer_cast<Shared::IEventService>(bus));
    container->Bind<Sdk::IAudioService>().FromInstance(std::static_pointer_cast<Sdk::IAudioService>(audio));
    container->Bind<Shared::IInventoryProvider<QuorrelItemType>>().FromInstance(
        std::static_pointer_cast<Shared::IInventoryProvider<QuorrelItemType>>(inventory));
    // The same inventory object is bound under its reading and its updating interface, so coins
    // spent through one are seen at once through the other.
    container->Bind<Shared::IInventoryUpdater<QuorrelItemType>>().FromInstance(
        std::static_pointer_cast<Shared::IInventoryUpdater<QuorrelItemType>>(inventory));
    container->Bind<Sdk::IIdentityManager>().FromInstance(std::static_pointer_cast<Sdk::IIdentityManager>(identity));
    DemoRoot root;
    root.AddContainer(container);

    LevelManager& levels = Engine::GameObject::Create("Levels").AddComponent<LevelManager>();
    // This is the only level in the list, so the manager can't land on another one, whatever
    // progress is saved.
    levels.levelConfigs.push_back(LevelLibrary::LoadFile(std::string(VESK_ASSETS_DIR) + "/levels/level_013.json"));
    GameManager& manager = Engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    manager.uiManager = scene.hud;
    manager.board = scene.board;
    // The manager gets its services through this struct and not from the container. They are the
    // same objects that the container holds, so popups and game see one set of lives, coins and
    // events.
    GameManager::Services services;
    services.levelProgressionService = progression;
    services.levelManager = Engine::Ref<LevelManager>(&levels);
    services.eventService = bus;
    services.popupManager = popupManager;
    services.timeProvider = time;
    services.identityManager = identity;
    // Built from the same clock and identity that the manager gets.
    services.gameRoundIdGenerator = std::make_shared<Sdk::GameRoundIdGenerator>(time, identity);
    services.stateMachine = stateMachine;
    services.lifeService = lives;
    services.inventoryUpdater = inventory;
    services.inventoryProvider = inventory;
    services.camera = scene.camera;
    services.audioService = audio;
    services.pieceModelCollection = models;
    services.streakConfig = std::make_shared<StreakConfig>();
    // Injection has to come before FirstSetup, which needs the services, and the scene's HUD and
    // board have to be set before both.
    manager.Inject(services);
    manager.FirstSetup();
    // Gives the level a second to get ready before pieces are looked up.
    Frames(60);

    // One piece of each kind until the tray is full.
    GameSystem& game = *manager.GetGameSystem();
    // Pieces of different kinds don't match, so taking one of each fills the tray without clearing
    // any of it.
    std::vector<Tag> kinds;
    for (const auto& [kind, count] : manager.CurrentLevelConfig()->Pieces) {
        kinds.push_back(kind);
    }
    // Stops as soon as the level has ended, usually before the list is used up. Should the kinds
    // run out first, the level is still going and the check for the offer below ends the run.
    for (std::size_t i = 0; i < kinds.size() && !game.HasLevelEnded(); ++i) {
        Collect(game, kinds[i]);
        // Lets each piece settle before the next is taken.
        Frames(20);
    }
    Frames(30);
    bool ok = Screenshot(window, (out / "offer.png").string());

    // The picture is taken before this check, so offer.png is written even if the offer never
    // opened and shows what was on screen instead.
    auto* const offer = dynamic_cast<EgpPopup*>(popupManager->Panels().GetSpawnedPanel(PopupId::EgpPopup).Get());
    if (offer == nullptr) {
        std::printf("the offer did not open\n");
        return 1;
    }
    offer->OnBuyEgp();
    // The next loop runs only in the Playing state, so play must have resumed within these two
    // seconds. Otherwise the loop is skipped and win.png shows whatever is up.
    Frames(120);
    // Win: collect the goals' kinds until the level ends.
    for (int guard = 0; guard < 200 && manager.GetState() == GameManager::State::Playing; ++guard) {
        // The state is checked once per round, so the remaining goals of a round are still tried
        // after the level ends. The wait runs whether or not a piece was found: with two goals a
        // round takes 30 frames, and the cap of 200 rounds comes to 100 s of engine time.
        for (const LevelGoal& goal : manager.CurrentLevelConfig()->Goals) {
            Collect(game, goal.Tag);
            Frames(15);
        }
    }
    Frames(30);
    ok = Screenshot(window, (out / "win.png").string()) && ok;
    // The state is only printed. The exit code depends on the two pictures, so a level that wasn't
    // won shows up here and not in the result.
    std::printf("state %s, coins %lld\n", Runtime::EnumName(manager.GetState()).c_str(),
                static_cast<long long>(inventory->GetItem(QuorrelItemType::QuorrelCurrency)->Amount()));
    // Comes before the reset, while the manager and the objects it works with still exist.
    manager.Teardown();
    Engine::Reset();
    return ok ? 0 : 1;
}

}  // namespace

// Exits with 2 for wrong arguments, 1 when the offer or a picture is missing and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tiles_popups OUT_DIR\n");
        return 2;
    }
    return Run(argv[1]);
}
