/*
 * Builds the game's service graph in a sub-container of the scene root's container and starts the
 * state machine on it. SetupContainers has to come first, since Init and the helpers work on
 * rootContainer. Init then collects shared services from the parent, binds panels, content, lives,
 * inventory and currency, settles saved data, and only then asks for the splash transition. Most
 * services are bound as factories that run on first resolve, so a binding may name a dependency
 * that is bound later. Enter and Exit bracket the game's sounds with the common sound pack.
 */
#include "Pemble/Tiles/Root/TilesRoot.hpp"

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Pemble/Shared/AppNotifier/AppNotifier.hpp"
#include "Pemble/Shared/Persistance/ILocalPersister.hpp"
#include "Pemble/Shared/Services/ConsoleCommands/IConsoleCommandService.hpp"
#include "Pemble/Shared/Services/Currency/CurrencyConsoleCommands.hpp"
#include "Pemble/Shared/Services/Currency/CurrencySeeder.hpp"
#include "Pemble/Shared/Services/Currency/TilesCurrencySeedConfigProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryProvider.hpp"
#include "Pemble/Shared/Services/Inventory/InventoryStorage.hpp"
#include "Pemble/Shared/Services/Inventory/MimicInventory.hpp"
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionStorage.hpp"
#include "Pemble/Shared/Services/Life/LifeService.hpp"
#include "Pemble/Shared/Services/Life/LivesConsoleCommand.hpp"
#include "Pemble/Shared/Services/Life/LocalLifeStorage.hpp"
#include "Pemble/Shared/Services/Life/TilesLifeConfigProvider.hpp"
#include "Pemble/Shared/Services/Time/ITimeService.hpp"
#include "Pemble/Shared/StateMachine/SceneRootState.hpp"
#include "Pemble/Shared/UI/Panel/SinglePanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"
#include "Pemble/Tiles/Gameplay/GameManager.hpp"
#include "Runtime/Exceptions.hpp"
#include "Vaula/Common/Events/VaulaEventsEnums.hpp"

namespace Pemble::Tiles {

using Shared::AppStateEvents;
using Shared::AppStates;
using Shared::InjectionContainers;
using Vesk::Constants::QuorrelItemType;
namespace Sdk = Vesk::Pemble::Shared;

// Throwing here stops the setup before a sub-container exists, which spares InjectFromRoot a check
// of its own: it looks up the same parent and dereferences it directly.
void TilesRoot::SetupContainers() {
    const auto parent = Di::ContextRoot::GetContainer(InjectionContainers::Root);
    if (parent == nullptr) {
        throw Runtime::InvalidOperationException("The game root needs the scene root's container (Root) to exist.");
    }
    // The container is made under the id that RegisterStates later passes to the states, so both
    // have to come from GetRootContainerId.
    rootContainer = parent->CreateSubContainer(GetRootContainerId());
    AddContainer(rootContainer);
}

// The order matters. InjectFromRoot fills audioService_, eventService_ and appStateMachine_, which
// later steps dereference. BindInventory resolves while it binds, and StartLives,
// FinishInterruptedWin and the seeding resolve what the Bind steps registered, so none of them can
// move ahead of those steps.
void TilesRoot::Init() {
    InjectFromRoot();
    audioService_->Setup(vaulaInitPack, audioMixer);
    BindPanelManagers();
    BindStateRoots();
    BindContent();
    RegisterStates();
    BindLives();
    BindInventory();
    BindCurrencyAndConsole();
    StartLives();
    FinishInterruptedWin();
    // A first run gets its starting coins before any screen shows them.
    rootContainer->Resolve<Sdk::ICurrencySeeder>()->SeedIfPossible();
    // Comes last of the working steps: the states are registered by now, and lives, an unfinished
    // win and starting coins have been dealt with before the first state is requested.
    appStateMachine_->Transition(AppStateEvents::Splash, nullptr, false);
    SetInitialized(true);
}

// Depends on SetupContainers having run, as the parent container is dereferenced without a further
// test.
void TilesRoot::InjectFromRoot() {
    Di::Container& root = *Di::ContextRoot::GetContainer(InjectionContainers::Root);
    appStateMachine_ = root.Resolve<Shared::IAppStateMachine>();
    // The two canvases share one type and are told apart by id. Each Ref is built from the raw
    // pointer, so these members take no share in the pointer that Resolve returns.
    popupCanvas_ = Engine::Ref<Engine::UI::Canvas>(root.Resolve<Engine::UI::Canvas>("PopupCanvas").get());
    screenCanvas_ = Engine::Ref<Engine::UI::Canvas>(root.Resolve<Engine::UI::Canvas>("ScreenCanvas").get());
    eventService_ = root.Resolve<Shared::IEventService>();
    audioService_ = root.Resolve<Sdk::IAudioService>();
}

// Popups stack over each other; screens replace each other.
void TilesRoot::BindPanelManagers() {
    // Unlike the factory bindings below, both managers are made at once, so the canvases and
    // eventService_ must already be set.
    auto popups = std::make_shared<PopupManager>(
        popupCanvas_, popupCollection, std::make_shared<Shared::StackedPanelVisibilityStrategy<PopupId, Shared::PanelBase>>(),
        eventService_);
    rootContainer->Bind<PopupManager>().FromInstance(popups);
    auto screens = std::make_shared<ScreenManager>(
        screenCanvas_, screenCollection,
        std::make_shared<Shared::SinglePanelVisibilityStrategy<ScreenId, Shared::PanelBase>>(), eventService_);
    rootContainer->Bind<ScreenManager>().FromInstance(screens);
}

// The states find their roots' templates under these ids and make their own copies.
void TilesRoot::BindStateRoots() {
    // All three bindings have the same type, so the id is the only thing that separates them; a
    // state asking for its root has to use exactly this text.
    rootContainer->Bind<Shared::ValdryContextTemplate>().WithId("MetaRoot").FromInstance(metaRoot);
    rootContainer->Bind<Shared::ValdryContextTemplate>().WithId("GameplayRoot").FromInstance(gameRoot);
    rootContainer->Bind<Shared::ValdryContextTemplate>().WithId("SplashRoot").FromInstance(splashRoot);
}

void TilesRoot::BindContent() {
    // The storage is made on first resolve, which happens in StartLives through the lives service.
    // AsSingle gives every later caller that same object, so progress is not held in two copies.
    rootContainer->Bind<Shared::ILevelProgressionService>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<LevelProgressionStorage>(container.Resolve<Shared::ILocalPersister>());
        })
        .AsSingle();
    // LevelManager is a component on a game object, so it is bound through its handle, while the
    // collections and configs below are shared objects bound as instances.
    rootContainer->Bind<LevelManager>().FromHandle(levelManager);
    rootContainer->Bind<PieceModelCollection>().FromInstance(pieceModelCollection);
    rootContainer->Bind<PieceSoundCollection>().FromInstance(pieceSoundCollection);
    rootContainer->Bind<StreakConfig>().FromInstance(streakConfig);
    rootContainer->Bind<GameplayConfig>().FromInstance(gameplayConfig);
    // The links are optional. Without them there is no GameLinks binding at all, so code that
    // wants them has to cope with its absence.
    if (links) {
        rootContainer->Bind<GameLinks>().FromInstance(links);
    }
}

// The states receive the container's id and a reference to the machine, not the container itself.
// They must be registered before Init requests the splash transition.
void TilesRoot::RegisterStates() {
    const InjectionContainers container = GetRootContainerId();
    Shared::IAppStateMachine& machine = *appStateMachine_;
    machine.RegisterState(std::make_shared<Shared::GameState>(container, AppStates::Game, machine));
    machine.RegisterState(std::make_shared<Shared::MetaState>(container, AppStates::Meta, machine));
    machine.RegisterState(std::make_shared<Shared::SplashState>(container, AppStates::Splash, machine));
}

void TilesRoot::BindLives() {
    // The storage and the service below both resolve this provider, and AsSingle makes them share
    // one, so they work from the same life settings.
    rootContainer->Bind<Shared::ILifeConfigProvider>().To<Shared::TilesLifeConfigProvider>().AsSingle();
    rootContainer->Bind<Shared::ILifeStorage>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Shared::LocalLifeStorage>(container.Resolve<Shared::ILocalPersister>(),
                                                              container.Resolve<Shared::ILifeConfigProvider>());
        })
        .AsSingle();
    // Besides the lives bindings this factory needs ILevelProgressionService from BindContent.
    // Resolving it therefore creates the progression storage too, which is what StartLives relies
    // on.
    rootContainer->Bind<Shared::ILifeService>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Shared::LifeService>(
                container.Resolve<Shared::ILifeStorage>(), container.Resolve<Shared::IEventService>(),
                container.Resolve<Shared::ITimeService>(), container.Resolve<Shared::ILevelProgressionService>(),
                container.Resolve<Shared::ILifeConfigProvider>());
        })
        .AsSingle();
}

// One provider answers both the reading and the updating side, so a change made through
// one is seen through the other.
void TilesRoot::BindInventory() {
    using Storage = Shared::IInventoryStorage<QuorrelItemType>;
    // This binding has to precede the provider below, which resolves the storage immediately and
    // not on first use.
    rootContainer->Bind<Storage>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Shared::InventoryStorage<QuorrelItemType>>(
                container.Resolve<Shared::ILocalPersister>());
        })
        .AsSingle();
    const auto provider = std::make_shared<Shared::InventoryProvider<QuorrelItemType>>(
        rootContainer->Resolve<Storage>(), rootContainer->Resolve<Shared::IEventService>());
    // Both casts share ownership of the one provider, so it lives as long as either binding holds
    // it. Binding the two interfaces with separate factories would give two providers.
    rootContainer->Bind<Shared::IInventoryProvider<QuorrelItemType>>().FromInstance(
        std::static_pointer_cast<Shared::IInventoryProvider<QuorrelItemType>>(provider));
    rootContainer->Bind<Shared::IInventoryUpdater<QuorrelItemType>>().FromInstance(
        std::static_pointer_cast<Shared::IInventoryUpdater<QuorrelItemType>>(provider));
    // Made on first resolve and given the reading interface only, so this object is not handed the
    // updater.
    rootContainer->Bind<Shared::IMimicInventory<QuorrelItemType>>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Shared::MimicInventory<QuorrelItemType>>(
                container.Resolve<Shared::IInventoryProvider<QuorrelItemType>>(),
                container.Resolve<Shared::IEventService>());
        })
        .AsSingle();
}

void TilesRoot::BindCurrencyAndConsole() {
    // The factory names ICurrencySeedConfigProvider, which is bound further down. That works
    // because it runs only when Init resolves the seeder, after this method has returned.
    rootContainer->Bind<Sdk::ICurrencySeeder>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Sdk::CurrencySeeder>(
                container.Resolve<Sdk::ICurrencySeedConfigProvider>(), container.Resolve<Shared::ILocalPersister>(),
                container.Resolve<Shared::IInventoryUpdater<QuorrelItemType>>(),
                container.Resolve<Shared::IInventoryProvider<QuorrelItemType>>());
        })
        .AsSingle();
    // The currency commands get the updater, which is the same object as the provider, so coins
    // changed from the console show up for every reader of the inventory.
    rootContainer->Bind<Sdk::CurrencyConsoleCommands>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Sdk::CurrencyConsoleCommands>(
                container.Resolve<Shared::IInventoryUpdater<QuorrelItemType>>());
        })
        .AsSingle();
    rootContainer->Bind<Sdk::ICurrencySeedConfigProvider>().To<Sdk::TilesCurrencySeedConfigProvider>().AsSingle();
    rootContainer->Bind<Shared::LivesConsoleCommand>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Shared::LivesConsoleCommand>(container.Resolve<Shared::ILifeService>(),
                                                                 container.Resolve<Shared::IEventService>());
        })
        .AsSingle();
}

// Resolving the lives service here makes the lives storage and the progression storage
// (each reads its save) and grants the lives that fell due while the game was closed,
// before any screen reads them.
void TilesRoot::StartLives() {
    // The notifier is given a reference and not a shared pointer, so the service has to stay alive
    // while registered; its AsSingle binding keeps it for the container.
    const auto notifier = rootContainer->Resolve<Shared::AppNotifier>();
    notifier->RegisterUpdatable(*rootContainer->Resolve<Shared::ILifeService>());
}

// A run that ended between a win's reward and its completion left the level to complete.
void TilesRoot::FinishInterruptedWin() {
    // Needs the progression service from BindContent and the provider from BindInventory, and runs
    // before the splash transition so that the first screen sees the level as completed.
    CompletePaidLevel(*rootContainer->Resolve<Shared::ILevelProgressionService>(),
                      *rootContainer->Resolve<Shared::IInventoryProvider<QuorrelItemType>>());
}

// The pack is added before the event is triggered, so that a sound for entering can be found in
// it.
void TilesRoot::Enter(const Shared::IStateContext*) {
    audioService_->AddSoundPack(commonSoundPack);
    audioService_->TriggerEvent(static_cast<int>(Vaula::Common::VaulaEventsEnums::Game_Enter));
}

// Mirrors Enter in reverse: the leave event goes out while the common pack is still present, and
// only then is the pack removed.
void TilesRoot::Exit() {
    audioService_->TriggerEvent(static_cast<int>(Vaula::Common::VaulaEventsEnums::Game_Leave));
    audioService_->RemoveSoundPack(commonSoundPack);
}

// Init does not call this, and it needs the bindings Init makes. The console receives references,
// while the local pointers end with this method; the AsSingle bindings are what keep both command
// objects alive afterwards.
void TilesRoot::AddConsoleCommands() {
    const auto console = rootContainer->Resolve<Shared::IConsoleCommandService>();
    const auto lives = rootContainer->Resolve<Shared::LivesConsoleCommand>();
    const auto currency = rootContainer->Resolve<Sdk::CurrencyConsoleCommands>();
    console->AddCommand(*lives);
    console->AddCommand(*currency);
}

}  // namespace Pemble::Tiles
