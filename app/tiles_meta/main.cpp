// tiles_meta: the splash, the meta screen, the level map, the shop and the meta settings
// on an offscreen window, each saved as a picture.
//
//   tiles_meta OUT_DIR [CURRENT_LEVEL]
//
// Writes splash.png, meta.png, map.png, shop.png and settings.png into OUT_DIR. The
// player's state is saved under OUT_DIR/state: 250 coins and one life spent, so the lives
// widget counts down.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Application.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/GlesRenderBackend.hpp"
#include "Engine/Time.hpp"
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
#include "Pemble/Shared/UI/Panel/SinglePanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"
#include "Pemble/Tiles/UI/Meta/MetaScreen.hpp"
#include "Pemble/Tiles/UI/Meta/ScreenTemplates.hpp"
#include "Pemble/Tiles/UI/Popups/PopupTemplates.hpp"
#include "Vesk/Constants/QuorrelItems.hpp"
#include "Vesk/RUVO/TermsOfUseViews/API/ITermsOfUseViews.hpp"

namespace {

using namespace Pemble::Tiles;
using Vesk::Constants::QuorrelItemType;
namespace Shared = Pemble::Shared;
namespace Sdk = Vesk::Pemble::Shared;

// Puts the services together by hand, binds them in two nested containers and drives the screens
// by running frames at a fixed step, with no input and no real waiting. The window and the UI
// system come first, then the canvases, the services, the containers and the root, and only then
// the first screen. Each picture follows a counted number of frames, and one that fails is
// remembered while the rest are still taken. A meta screen that can't be found ends the run at
// once.
constexpr float Dt = 1.0f / 60.0f;

// Fills the audio binding so that code injected with the interface has an object to call; every
// trigger is dropped.
class SilentAudio final : public Sdk::IAudioService {
public:
    void AddSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void RemoveSoundPack(const std::shared_ptr<Vaula::VaulaSoundPack>&) override {}
    void TriggerEvent(const std::string&) override {}
    void TriggerEvent(const std::string&, Engine::GameObject&) override {}
    void TriggerEvent(int) override {}
    void TriggerEvent(int, Engine::GameObject&) override {}
    // Returns false and leaves the output argument untouched, so a caller must not read it
    // afterwards.
    bool GetMixerFloat(const std::string&, float&) override { return false; }
    void SetMixerFloat(const std::string&, float) override {}
    void Setup(std::shared_ptr<Vaula::VaulaInitPack>, std::shared_ptr<Engine::AudioMixer>) override {}
};

// The flow's own views are the SDK's; here it only says that it started.
class PrintingTermsOfUse final : public Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews {
public:
    // The callback is dropped, so a caller waiting for the flow's outcome gets no answer from
    // here. The result is 1 on each call, however often the flow is started.
    std::int64_t TriggerFlow(Vesk::RUVO::TermsOfUseViews::Data::TermsOfUseViewsTriggerFlowCallback,
                             std::shared_ptr<Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler>&,
                             std::shared_ptr<Vesk::RUVO::ModuleApiBase::Threading::IThreadDispatcher>) override {
        std::printf("terms of use: flow started at %.2f s\n", static_cast<double>(Engine::Time::time()));
        return 1;
    }
    // Zero here and false below agree: there is no native object behind this one.
    std::intptr_t NativeInstancePtr() const override { return 0; }
    bool IsNativeInstanceAvailable() const override { return false; }
    void Dispose() override {}
};

// Prints the state events the splash and the meta screen fire.
class PrintingStateMachine final : public Shared::IAppStateMachine {
public:
    void Init(std::shared_ptr<State>, std::shared_ptr<const Shared::IStateContext>) override {}
    void RegisterState(std::shared_ptr<State>) override {}
    void RegisterTransition(Shared::AppStateEvents, Shared::AppStates, Shared::AppStates) override {}
    // Only prints. The state stays as it is and no screen is opened or closed in reply, so Run has
    // to show the next screen itself.
    void Transition(const Shared::AppStateEvents event, std::shared_ptr<const Shared::IStateContext>, bool) override {
        std::printf("state event %s at %.2f s\n", Runtime::EnumName(event).c_str(), static_cast<double>(Engine::Time::time()));
    }
    // Answers Meta at all times, even while the splash is up, because Transition changes nothing.
    Shared::AppStates GetCurrentState() const override { return Shared::AppStates::Meta; }
    // There is no state object to hand out; callers have to cope with null.
    State* CurrentState() const override { return nullptr; }
    void TearDown() override {}
    void Update() override {}
};

class DemoRoot final : public Di::ContextRoot {};

// Waiting is done by count: 30 frames are 30 / 60 = 0.5 s of engine time, however long they take
// to run.
void Frames(const int count) {
    for (int i = 0; i < count; ++i) {
        Engine::RunFrame(Dt);
    }
}

// The request has to come before the frame, since the picture is made while that frame runs and
// the result can be read only after it. A result that is still absent counts as a failure. Each
// call therefore also moves the run on by one frame.
bool Screenshot(Engine::Window& window, const std::filesystem::path& path) {
    window.RequestScreenshot(path.string());
    Frames(1);
    const bool ok = window.lastScreenshotResult().value_or(false);
    std::printf("screenshot %s: %s\n", path.c_str(), ok ? "written" : window.renderer().lastError().c_str());
    return ok;
}

// The scaler maps a 720 x 1280 layout onto the window. At 540 x 960 both ratios are 0.75, so a
// 720-unit-wide panel fills the 540 pixels and nothing is cropped or letterboxed. The placement is
// updated last, once the scaler's mode and reference size are set, so that it is right before the
// first frame.
Engine::Ref<Engine::UI::Canvas> MakeCanvas(const std::string& name, const int order) {
    Engine::GameObject& object = Engine::UI::CreateUiObject(name);
    Engine::UI::Canvas& canvas = object.AddComponent<Engine::UI::Canvas>();
    canvas.SetSortingOrder(order);
    auto& scaler = object.AddComponent<Engine::UI::CanvasScaler>();
    scaler.uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = Engine::Vector2(720.0f, 1280.0f);
    canvas.UpdateScreenPlacement();
    return Engine::Ref<Engine::UI::Canvas>(&canvas);
}

int Run(const std::filesystem::path& out, const int currentLevel) {
    std::filesystem::create_directories(out);
    // Has to come before the persister and the storages are made, so that what they load and save
    // lies under the output folder.
    Engine::Application::SetPersistentDataPathForTests((out / "state").string());

    Engine::WindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 960;
    options.vsync = false;
    Engine::Window window(options);
    window.Install();
    Engine::UI::UiSystem::Install();

    // The orders 0 and 20 put popups above whatever screen is showing.
    const Engine::Ref<Engine::UI::Canvas> screenCanvas = MakeCanvas("ScreenCanvas", 0);
    const Engine::Ref<Engine::UI::Canvas> popupCanvas = MakeCanvas("PopupCanvas", 20);
    // Progression, lives and inventory share this one persister, so their saved state sits
    // together.
    auto persister = std::make_shared<Shared::LocalPersister>(std::make_shared<Shared::ApplicationPathsProvider>("tiles"));
    // One bus for the lives, the inventory and both panel managers; with separate ones, an event
    // sent by a service would not reach the others' listeners.
    auto bus = std::make_shared<Shared::EventService>();
    auto progression = std::make_shared<LevelProgressionStorage>(persister);
    progression->SetCurrentLevel(currentLevel);
    auto lifeConfig = std::make_shared<Shared::TilesLifeConfigProvider>();
    auto lives = std::make_shared<Shared::LifeService>(std::make_shared<Shared::LocalLifeStorage>(persister, lifeConfig), bus,
                                                       std::make_shared<Shared::TimeService>(), progression, lifeConfig);
    // The state folder outlives the run, so an earlier run into the same folder may have left a
    // life missing. Refilling first and then using one gives the same count each time.
    lives->RefillLife(std::nullopt, std::nullopt, 0, std::nullopt);
    lives->UseLife(0, 0);
    auto inventory = std::make_shared<Shared::InventoryProvider<QuorrelItemType>>(
        std::make_shared<Shared::InventoryStorage<QuorrelItemType>>(persister), bus);
    inventory->UpdateItem(Shared::InventoryItem<QuorrelItemType>(QuorrelItemType::QuorrelCurrency, 250), nullptr);
    auto popupManager = std::make_shared<PopupManager>(
        popupCanvas, PopupTemplates::RegisterAll(),
        std::make_shared<Shared::StackedPanelVisibilityStrategy<PopupId, Shared::PanelBase>>(), bus);
    // Screens and popups differ in two things here: the canvas they are put on and the visibility
    // strategy, single for screens and stacked for popups.
    auto screenManager = std::make_shared<ScreenManager>(
        screenCanvas, ScreenTemplates::RegisterAll(),
        std::make_shared<Shared::SinglePanelVisibilityStrategy<ScreenId, Shared::PanelBase>>(), bus);

    // Only the terms-of-use flow is bound in the outer container; the rest goes into its child,
    // which has to be created from it.
    auto rootContainer = std::make_shared<Di::Container>(Shared::InjectionContainers::Root);
    rootContainer->Bind<Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>().FromInstance(
        std::static_pointer_cast<Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>(std::make_shared<PrintingTermsOfUse>()));
    auto container = rootContainer->CreateSubContainer(Shared::InjectionContainers::TilesRoot);
    container->Bind<PopupManager>().FromInstance(popupManager);
    container->Bind<ScreenManager>().FromInstance(screenManager);
    // The casts turn each pointer into one to the interface being bound, so the instance's type
    // matches the binding.
    container->Bind<Shared::IAppStateMachine>().FromInstance(
        std::static_pointer_cast<Shared::IAppStateMachine>(std::make_shared<PrintingStateMachine>()));
    container->Bind<Shared::ILifeService>().FromInstance(std::static_pointer_cast<Shared::ILifeService>(lives));
    container->Bind<Shared::ILifeConfigProvider>().FromInstance(std::static_pointer_cast<Shared::ILifeConfigProvider>(lifeConfig));
    container->Bind<Shared::IEventService>().FromInstance(std::static_pointer_cast<Shared::IEventService>(bus));
    container->Bind<Sdk::IAudioService>().FromInstance(std::static_pointer_cast<Sdk::IAudioService>(std::make_shared<SilentAudio>()));
    container->Bind<Sdk::ITimeProvider>().FromInstance(
        std::static_pointer_cast<Sdk::ITimeProvider>(std::make_shared<Sdk::TrackingTimeUtil>()));
    container->Bind<Shared::IInventoryProvider<QuorrelItemType>>().FromInstance(
        std::static_pointer_cast<Shared::IInventoryProvider<QuorrelItemType>>(inventory));
    container->Bind<Sdk::IIdentityManager>().FromInstance(
        std::static_pointer_cast<Sdk::IIdentityManager>(std::make_shared<Sdk::IdentityManagerMock>()));
    container->Bind<Shared::ILevelProgressionService>().FromInstance(
        std::static_pointer_cast<Shared::ILevelProgressionService>(progression));
    // Both containers are added before the first ShowAsync, so the bindings are in place when
    // panels are spawned.
    DemoRoot root;
    root.AddContainer(rootContainer);
    root.AddContainer(container);

    // The task is started and not awaited, because it needs frames to make progress and this
    // thread is the one that runs them. The half second afterwards lets the screen open before it
    // is captured.
    const auto show = [&screenManager](const ScreenId id) {
        Runtime::FireAndForget(screenManager->ShowAsync(id, true, true, std::any()));
        Frames(30);
    };
    // The splash doesn't go through show: its picture is taken after 20 frames, a third of a
    // second in, while it is still up.
    Runtime::FireAndForget(screenManager->ShowAsync(ScreenId::SplashScreen, true, true, std::any()));
    Frames(20);
    bool ok = Screenshot(window, out / "splash.png");
    // Two more seconds let the splash run on and print its events. The printing state machine
    // opens nothing, so the meta screen is shown by the next line.
    Frames(120);
    show(ScreenId::MetaScreen);
    // The call stands left of the && so that it runs even when ok is already false. With the
    // operands swapped, a failed splash.png would skip all the later pictures.
    ok = Screenshot(window, out / "meta.png") && ok;
    show(ScreenId::ProgressionScreen);
    ok = Screenshot(window, out / "map.png") && ok;
    show(ScreenId::ShopScreen);
    ok = Screenshot(window, out / "shop.png") && ok;
    // The shop was shown last, so the meta screen is brought back before its settings button is
    // used.
    show(ScreenId::MetaScreen);
    // The cast gives null both when no such panel was spawned and when it is of another type, so
    // one check covers both.
    auto* const meta = dynamic_cast<MetaScreen*>(screenManager->Panels().GetSpawnedPanel(ScreenId::MetaScreen).Get());
    if (meta == nullptr) {
        std::printf("the meta screen did not open\n");
        return 1;
    }
    // Calls the button's handler directly, so no pointer position or hit test is involved.
    meta->OnSettingsButtonClicked();
    Frames(30);
    ok = Screenshot(window, out / "settings.png") && ok;
    // Runs while the window, the services and the containers still exist; as locals they are
    // destroyed only when Run returns.
    Engine::Reset();
    return ok ? 0 : 1;
}

}  // namespace

// The exit code is 2 for wrong arguments, 1 for a missing picture or meta screen and 0 when all
// five were written.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tiles_meta OUT_DIR [CURRENT_LEVEL]\n");
        return 2;
    }
    // atoi gives 0 for text that isn't a number, which is the same level as leaving the argument
    // out.
    return Run(argv[1], argc == 3 ? std::atoi(argv[2]) : 0);
}
