#pragma once
// Root: the application's scene root and the outermost injection context.
//
// When created it makes the Root container. When started it builds the application state
// machine, binds the shell's services, enters the initial state, launches the update
// notifier and applies the detected device tier to the profile manager. As soon as the
// start-up runner has succeeded (already, or later through its OnInitialized) it binds the
// SDK's modules and the shell's SDK glue, exactly once, logs the player in and sends the
// device tracking events. Every frame it drives the state machine and the notifier, and it
// relays focus, pause and quit to the notifier.
//
// Set the authored fields before the object becomes active (build it in a template
// factory, or on an inactive object):
//
//   Root& root = object.AddComponent<Root>();
//   root.gameRoot = std::make_shared<ValdryContextTemplate>("TilesRoot");
//   root.gameName = "tiles";
//   root.popupCanvas = &popupCanvas; ...
//
// Scene objects are bound borrowed: the container hands out pointers that are valid
// while the scene's objects live, which is the whole run for the first scene.
#include <memory>
#include <string>

#include <Engine/Camera.hpp>
#include <Engine/Ref.hpp>
#include <Engine/UI/Canvas.hpp>
#include <Mirel/GenericDictionary.hpp>
#include <Runtime/TypeName.hpp>

#include "Pemble/Shared/AppNotifier/AppNotifier.hpp"
#include "Pemble/Shared/Audio/AudioService.hpp"
#include "Pemble/Shared/Context/ValdryContext.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Shared/Root/GameRoundIdGenerator.hpp"
#include "Pemble/Shared/Services/InputBlocker/InputBlocker.hpp"
#include "Pemble/Shared/StateMachine/AppStateMachine.hpp"
#include "Pemble/Shared/UI/AppPopupId.hpp"
#include "Pemble/Shared/UI/Panel/UIManager.hpp"
#include "Vesk/Performance/TierDetectionModule/Base.hpp"
#include "Vesk/RUVO/Identity/API/IIdentity.hpp"

namespace Pemble::Shared {

class InitState;

class Root final : public ValdryContext {
public:
    using AppPopupManager = UIManager<AppPopupId>;

    // --- Authored fields ---
    // Template of the game's composition root, entered by the initial state.
    std::shared_ptr<ValdryContextTemplate> gameRoot;
    // Prefix of the save folder.
    std::string gameName;
    Engine::Ref<Engine::UI::Canvas> popupCanvas;
    Engine::Ref<Engine::UI::Canvas> screenCanvas;
    Engine::Ref<Engine::UI::Canvas> hudCanvas;
    Engine::Ref<Engine::Camera> baseCamera;
    Engine::Ref<Engine::Camera> uiCamera;
    Engine::Ref<InputBlocker> inputBlocker;
    // Templates of the application-level popups.
    Mirel::GenericDictionary<AppPopupId, std::string> appPopups;
    Engine::Ref<Vesk::Pemble::Shared::AudioService> audioService;
    std::shared_ptr<const Vesk::Performance::TierDetectionModule::Base> devicesDatabase;

    Root() = default;
    ~Root() override;

    InjectionContainers GetRootContainerId() const override { return InjectionContainers::Root; }
    void SetupContainers() override;
    void Init() override;
    void Enter(const IStateContext*) override {}
    void Exit() override {}

    // Whether the SDK's modules are bound (else the shell's mocks are); true in this system.
    bool ShouldRUVOBeUsed() const noexcept { return true; }

    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- Read access (tests, the scene builder) ---
    const std::shared_ptr<Di::Container>& Container() const noexcept { return rootContainer; }
    const std::shared_ptr<AppStateMachine>& StateMachine() const noexcept { return stateMachine; }
    const std::shared_ptr<AppNotifier>& Notifier() const noexcept { return appNotifier; }
    const std::shared_ptr<AppPopupManager>& PopupManager() const noexcept { return appPopupManager; }
    // True once the SDK's modules and the glue are bound.
    bool AreSdkBindingsMade() const noexcept { return sdkBindingsMade; }
    // Made right after the SDK bindings (it needs the identity manager); null before.
    const std::shared_ptr<Vesk::Pemble::Shared::GameRoundIdGenerator>& RoundIdGenerator() const noexcept {
        return gameRoundIdGenerator;
    }

private:
    std::shared_ptr<InitState> BuildStateMachine();
    void BindRootServices();
    void BindScreenObjects();
    void BindPersistenceAndTime();
    void BindPopupManager();
    void BindAudioAndTracking();
    void BindDeviceTier();
    void ApplyDeviceTier();

    // The start-up runner's success handler; removes itself first.
    void OnBootstrapperInitialized();
    void BindRUVOModules();
    void BindSdkModules();
    void BindMockModules();
    void BindCrashReporting();
    void BindIdentityManager(const std::shared_ptr<Vesk::RUVO::Identity::API::IIdentity>& identity);
    void BindSdkGlue();
    void SetupModules();
    void TrackDeviceTier();

    void StopListeningToBootstrapper();
    void TearDown();

    std::shared_ptr<AppStateMachine> stateMachine;
    std::shared_ptr<AppPopupManager> appPopupManager;
    std::shared_ptr<AppNotifier> appNotifier;
    std::shared_ptr<Vesk::Pemble::Shared::GameRoundIdGenerator> gameRoundIdGenerator;
    bool listeningToBootstrapper = false;
    bool sdkBindingsMade = false;
};

}  // namespace Pemble::Shared

RUNTIME_TYPE_NAME(Pemble::Shared::Root, "Pemble.Shared.Root");
