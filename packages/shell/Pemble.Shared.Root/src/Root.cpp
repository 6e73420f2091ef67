/*
 * Wires the application together in two phases that share rootContainer. Init makes the state
 * machine and the notifier and binds the services that can exist without the SDK.
 * OnBootstrapperInitialized runs the second phase: bind the modules, make the glue on top of them,
 * log in, then track the device, each step resolving what earlier ones bound. Two flags guard the
 * event subscription and keep the second phase from running again. The frame and application
 * callbacks forward to what Init made, and tear-down shuts the notifier down before the containers
 * go.
 */
#include "Pemble/Shared/Root/Root.hpp"

#include <ClientPerformanceMetrics/ClientPerformanceMetrics.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Screen.hpp>
#include <Engine/SystemInfo.hpp>
#include <Runtime/Delegate.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/CrashAnalytics/Initializer/CrashReporterInitializer.hpp>
#include <Vesk/CrashAnalytics/NullCrashAnalyticsClient.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/DeviceTierProvider.hpp>
#include <Vesk/Performance/ProfileManager.hpp>
#include <Vesk/RUVO/Identity/API/IdentityMock.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>
#include <Vesk/StaticBehaviourUtil/StaticBehaviour.hpp>

#include "Pemble/Shared/Persistance/ApplicationPathsProvider.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Pemble/Shared/RUVO/CrashReporter/CrashReporterService.hpp"
#include "Pemble/Shared/RUVO/CrashReporter/MockCrashReporterService.hpp"
#include "Pemble/Shared/RUVO/Identity/IdentityManager.hpp"
#include "Pemble/Shared/RUVO/Identity/IdentityManagerMock.hpp"
#include "Pemble/Shared/RUVO/Mocks/TermsOfUseMock.hpp"
#include "Pemble/Shared/RUVO/Mocks/TrackingMock.hpp"
#include "Pemble/Shared/RUVO/Tracking/RuvoTrackingService.hpp"
#include "Pemble/Shared/RUVO/Tracking/TrackingEventsHandler.hpp"
#include "Pemble/Shared/RUVO/Tracking/TrackingTimeUtil.hpp"
#include "Pemble/Shared/Services/ConsoleCommands/ConsoleCommandService.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/Services/Time/TimeService.hpp"
#include "Pemble/Shared/StateMachine/InitState.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"

namespace Pemble::Shared {

namespace Sdk = Vesk::Pemble::Shared;
using Vesk::Bootstrapping::Bootstrapper;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::Pemble::ProfileManagerIntegration::DeviceTierProvider;
using Vesk::Pemble::ProfileManagerIntegration::IDeviceTierProvider;
using Vesk::Performance::TierDetectionModule::Base;
using Vesk::RUVOInitializer::RuvoInitializer;
using Vesk::RUVOInitializer::RuvoRunConfiguration;

namespace {

std::string DeviceTypeName(const Engine::DeviceType type) {
    switch (type) {
        case Engine::DeviceType::Handheld: return "Handheld";
        case Engine::DeviceType::Console: return "Console";
        case Engine::DeviceType::Desktop: return "Desktop";
        // Unknown leaves the switch so that a value outside the enumeration ends in the same text.
        // Without a default label, compilers can still warn when a new enumerator is not handled.
        case Engine::DeviceType::Unknown: break;
    }
    return "Unknown";
}


}  // namespace

// Covers a root that goes away without OnDestroy; after OnDestroy the flag is already down and
// this does nothing.
Root::~Root() { StopListeningToBootstrapper(); }

// A root destroyed before start-up ended must not be called back.
void Root::StopListeningToBootstrapper() {
    if (listeningToBootstrapper) {
        // The delegate must name the same method and object as the one Init added.
        Bootstrapper::OnInitialized -= Runtime::Delegate<void()>::Bind<&Root::OnBootstrapperInitialized>(this);
        listeningToBootstrapper = false;
    }
}

// ---------------------------------------------------------------- creation and start

void Root::SetupContainers() {
    rootContainer = std::make_shared<Di::Container>(GetRootContainerId());
    AddContainer(rootContainer);
}

void Root::Init() {
    // The machine is made before the bindings because BindScreenObjects puts it in the container.
    // Its initial state is entered only after them, so the container is filled by the time that
    // state runs.
    const std::shared_ptr<InitState> initState = BuildStateMachine();
    BindRootServices();
    stateMachine->Init(initState, nullptr);
    appNotifier->Launch();
    ApplyDeviceTier();
    // If start-up has already succeeded, the handler is called directly instead of waiting for the
    // event. The whole SDK phase, login and tracking included, then runs inside Init, before the
    // context is marked as initialized.
    if (Bootstrapper::IsInitialized()) {
        OnBootstrapperInitialized();
    } else {
        Bootstrapper::OnInitialized += Runtime::Delegate<void()>::Bind<&Root::OnBootstrapperInitialized>(this);
        listeningToBootstrapper = true;
    }
    SetInitialized(true);
}

std::shared_ptr<InitState> Root::BuildStateMachine() {
    stateMachine = std::make_shared<AppStateMachine>();
    // The state gets the machine by reference while the machine is handed the state as a shared
    // pointer, so no shared ownership is passed back.
    auto initState = std::make_shared<InitState>(AppStates::Init, *stateMachine);
    stateMachine->RegisterState(initState);
    RegisterAppTransitions(*stateMachine);
    return initState;
}

void Root::BindRootServices() {
    // Made first because the console command service below takes a reference to it.
    appNotifier = std::make_shared<AppNotifier>();
    rootContainer->Bind<AppNotifier>().FromInstance(appNotifier);
    // The root is itself a scene component, so it goes in as a handle; a shared pointer would add
    // a second owner next to the engine.
    rootContainer->Bind<ValdryContext>().WithId("Root").FromHandle(Engine::Ref<ValdryContext>(this));
    rootContainer->Bind<ValdryContextTemplate>().WithId("GameRoot").FromInstance(gameRoot);
    BindScreenObjects();
    BindPersistenceAndTime();
    rootContainer->Bind<IConsoleCommandService>().FromInstance(std::make_shared<ConsoleCommandService>(*appNotifier));
    // Has to follow BindPersistenceAndTime, because it resolves the event service on the spot.
    BindPopupManager();
    BindAudioAndTracking();
    BindDeviceTier();
    // The eager services are made here, once everything they take is bound.
    rootContainer->ResolveNonLazy();
}

void Root::BindScreenObjects() {
    // Scene objects stay owned by the engine: the container reads their handles on each
    // request, so an object destroyed since resolves as null.
    rootContainer->Bind<Engine::Camera>().WithId("UICamera").FromHandle(uiCamera);
    // The two cameras share one type, as do the three canvases, so the id is what tells these
    // bindings apart.
    rootContainer->Bind<Engine::Camera>().WithId("BaseCamera").FromHandle(baseCamera);
    rootContainer->Bind<IInputBlocker>().FromHandle(inputBlocker);
    rootContainer->Bind<IAppStateMachine>().FromInstance(std::static_pointer_cast<IAppStateMachine>(stateMachine));
    rootContainer->Bind<Engine::UI::Canvas>().WithId("PopupCanvas").FromHandle(popupCanvas);
    rootContainer->Bind<Engine::UI::Canvas>().WithId("ScreenCanvas").FromHandle(screenCanvas);
    rootContainer->Bind<Engine::UI::Canvas>().WithId("HudCanvas").FromHandle(hudCanvas);
}

void Root::BindPersistenceAndTime() {
    // The game name is passed on at this point, so it must be set before Init runs.
    rootContainer->Bind<ApplicationPathsProvider>().FromInstance(std::make_shared<ApplicationPathsProvider>(gameName));
    rootContainer->Bind<ILocalPersister>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<LocalPersister>(container.Resolve<ApplicationPathsProvider>());
        })
        .AsSingle();
    rootContainer->Bind<ITimeService>().To<TimeService>().AsSingle();
    // Although marked eager, this service is made even before ResolveNonLazy, since
    // BindPopupManager asks for it first.
    rootContainer->Bind<IEventService>().To<EventService>().AsSingle().NonLazy();
}

void Root::BindPopupManager() {
    auto strategy = std::make_shared<StackedPanelVisibilityStrategy<AppPopupId, PanelBase>>();
    // Built by hand because it takes the popup template dictionary, which is not bound in the
    // container. The instance is then bound, so the member and the container share one manager.
    appPopupManager = std::make_shared<AppPopupManager>(popupCanvas, appPopups, std::move(strategy),
                                                        rootContainer->Resolve<IEventService>());
    rootContainer->Bind<AppPopupManager>().FromInstance(appPopupManager);
}

// The round-id generator takes the identity manager, which exists only once start-up has
// succeeded: it is bound here but made right after the SDK bindings, never before.
void Root::BindAudioAndTracking() {
    rootContainer->Bind<Sdk::IAudioService>().FromHandle(audioService);
    rootContainer->Bind<Sdk::ITimeProvider>().To<Sdk::TrackingTimeUtil>().AsSingle().NonLazy();
    rootContainer->Bind<Sdk::GameRoundIdGenerator>().AsSingle();
}

void Root::BindDeviceTier() {
    // The field points to const while the binding is for plain Base, so the cast only adapts the
    // pointer type. Both still refer to the same database, which users of the container should
    // treat as read-only.
    rootContainer->Bind<Base>().FromInstance(std::const_pointer_cast<Base>(devicesDatabase));
    rootContainer->Bind<IDeviceTierProvider>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<DeviceTierProvider>(container.Resolve<Base>());
        })
        .AsSingle();
}

void Root::ApplyDeviceTier() {
    // The provider is a single instance, so the tier applied here and the one TrackDeviceTier
    // reports later come from the same object.
    const auto tierProvider = rootContainer->Resolve<IDeviceTierProvider>();
    Vesk::Performance::ProfileManager& profileManager = Vesk::Performance::ProfileManager::Instance();
    profileManager.SetDeviceTier(tierProvider->Tier());
    Engine::Debug::Log("Root: device tier " + Runtime::EnumName(tierProvider->Tier()) + " (" +
                       Runtime::EnumName(tierProvider->DetectionType()) + ")");
    // Apply comes after the tier is set, so that it works with the tier of this device.
    profileManager.Apply();
}

// ---------------------------------------------------------------- after start-up

void Root::OnBootstrapperInitialized() {
    // On the direct call from Init nothing was subscribed, so there is nothing to take off.
    Bootstrapper::OnInitialized -= Runtime::Delegate<void()>::Bind<&Root::OnBootstrapperInitialized>(this);
    listeningToBootstrapper = false;
    // Made once, also should the runner report success again after a later retry.
    if (sdkBindingsMade) {
        return;
    }
    // Raised before the work starts, so a further success report that arrives meanwhile returns
    // above. AreSdkBindingsMade therefore already reads true while the modules are being bound.
    sdkBindingsMade = true;
    // The order is fixed: SetupModules resolves the identity manager and the crash reporter bound
    // here, and TrackDeviceTier needs the tracking service from the glue. Login is also requested
    // before the device events go out.
    BindRUVOModules();
    SetupModules();
    TrackDeviceTier();
}

void Root::BindRUVOModules() {
    // Both branches bind the interfaces that the glue and SetupModules ask for. The mock branch
    // leaves out ICrashAnalyticsClient, which the real crash reporter service resolves and the
    // mock is not given.
    if (ShouldRUVOBeUsed()) {
        BindSdkModules();
    } else {
        BindMockModules();
    }
    BindSdkGlue();
}

void Root::BindSdkModules() {
    Bootstrapper* const runner = Bootstrapper::Instance();
    const std::shared_ptr<RuvoInitializer> ruvoInitializer =
        runner != nullptr ? runner->GetInitializer<RuvoInitializer>() : nullptr;
    // A missing runner, a missing step and a step without its RUVO object all end in the same
    // exception. It is thrown before this method binds anything.
    if (ruvoInitializer == nullptr || ruvoInitializer->RUVO() == nullptr) {
        throw Runtime::InvalidOperationException("The start-up runner has no initialized RuvoInitializer");
    }
    const ConfigurationProvider* const provider = ConfigurationProvider::Instance();
    // Unlike the initializer above, the configuration is optional: without a provider a null one
    // is bound and the set-up goes on.
    rootContainer->Bind<RuvoRunConfiguration>().FromInstance(
        provider != nullptr ? provider->GetConfiguration<RuvoRunConfiguration>() : nullptr);

    const auto& ruvo = ruvoInitializer->RUVO();
    rootContainer->Bind<Vesk::RUVO::Tracking::API::ITracking>().FromInstance(ruvo->Tracking());
    rootContainer->Bind<Vesk::RUVO::Identity::API::IIdentity>().FromInstance(ruvo->Identity());
    rootContainer->Bind<Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>().FromInstance(ruvo->TermsOfUseViews());
    BindCrashReporting();
    rootContainer->Bind<Vesk::StaticBehaviourUtil::IStaticBehaviour>().FromInstance(
        Vesk::StaticBehaviourUtil::StaticBehaviour::GetInstance());
    BindIdentityManager(ruvo->Identity());
}

// The identity manager subscribes to the module's native events when made; a module
// without a native instance (the registry's mock) cannot take them, so the manager's mock
// stands in and the player stays logged out.
void Root::BindIdentityManager(const std::shared_ptr<Vesk::RUVO::Identity::API::IIdentity>& identity) {
    // A null module is treated like one without a native instance. The choice is made once, when
    // binding, and is not looked at again.
    if (identity != nullptr && identity->IsNativeInstanceAvailable()) {
        rootContainer->Bind<Sdk::IIdentityManager>().To<Sdk::IdentityManager>().AsSingle();
    } else {
        Engine::Debug::Log("Root: the identity module has no native instance; the identity manager mock stands in");
        rootContainer->Bind<Sdk::IIdentityManager>().To<Sdk::IdentityManagerMock>().AsSingle();
    }
}

// The crash reporter of the crash start-up step behind the crash-reporter service; a
// runner without that step gets a client that captures nothing.
void Root::BindCrashReporting() {
    const Vesk::Bootstrapping::Bootstrapper* const runner = Vesk::Bootstrapping::Bootstrapper::Instance();
    const auto crashStep =
        runner != nullptr ? runner->GetInitializer<Vesk::CrashAnalytics::CrashReporterInitializer>() : nullptr;
    std::shared_ptr<Vesk::CrashAnalytics::ICrashAnalyticsClient> client;
    if (crashStep != nullptr) {
        client = crashStep->CrashReporter();
    }
    // Testing the client instead of the step covers both cases: no crash step at all, and a step
    // that has no reporter to give.
    if (client == nullptr) {
        client = std::make_shared<Vesk::CrashAnalytics::NullCrashAnalyticsClient>();
    }
    rootContainer->Bind<Vesk::CrashAnalytics::ICrashAnalyticsClient>().FromInstance(client);
    rootContainer->Bind<Sdk::ICrashReporterService>()
        .FromMethod([](Di::Container& container) {
            return std::make_shared<Sdk::CrashReporterService>(
                container.Resolve<Vesk::CrashAnalytics::ICrashAnalyticsClient>());
        })
        .AsSingle();
}

void Root::BindMockModules() {
    // This mode binds a default configuration object, where the SDK branch may bind null.
    rootContainer->Bind<RuvoRunConfiguration>().FromInstance(std::make_shared<RuvoRunConfiguration>());
    rootContainer->Bind<Vesk::RUVO::Tracking::API::ITracking>().FromInstance(
        std::static_pointer_cast<Vesk::RUVO::Tracking::API::ITracking>(std::make_shared<Sdk::TrackingMock>()));
    rootContainer->Bind<Vesk::RUVO::Identity::API::IIdentity>().FromInstance(
        std::static_pointer_cast<Vesk::RUVO::Identity::API::IIdentity>(std::make_shared<Vesk::RUVO::Identity::API::IdentityMock>()));
    rootContainer->Bind<Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>().FromInstance(
        std::static_pointer_cast<Vesk::RUVO::TermsOfUseViews::API::ITermsOfUseViews>(
            std::make_shared<Sdk::TermsOfUseMock>()));
    rootContainer->Bind<Sdk::ICrashReporterService>().To<Sdk::MockCrashReporterService>().AsSingle();
    rootContainer->Bind<Sdk::IIdentityManager>().To<Sdk::IdentityManagerMock>().AsSingle();
    // The static behaviour is the same one the SDK branch binds; it has no mock here.
    rootContainer->Bind<Vesk::StaticBehaviourUtil::IStaticBehaviour>().FromInstance(
        Vesk::StaticBehaviourUtil::StaticBehaviour::GetInstance());
}

// Tracking goes through the shell's service in both modes, so a run without the SDK
// still logs what it would send.
void Root::BindSdkGlue() {
    rootContainer->Bind<Sdk::ITrackingService>().To<Sdk::RuvoTrackingService>().AsSingle();
    rootContainer->Bind<Sdk::TrackingEventsHandler>().AsSingle().NonLazy();
    // The pass in BindRootServices ran before the events handler was bound, so a second one is
    // needed to make it.
    rootContainer->ResolveNonLazy();
    // The notifier is given a reference while the container owns the handler, which is why the
    // notifier must be shut down before the containers are disposed of.
    appNotifier->RegisterShutdown(*rootContainer->Resolve<Sdk::TrackingEventsHandler>());
    gameRoundIdGenerator = rootContainer->Resolve<Sdk::GameRoundIdGenerator>();
}

void Root::SetupModules() {
    Engine::Debug::Log("Root: automatic login");
    rootContainer->Resolve<Sdk::IIdentityManager>()->LoginPlayer();
    // The result is dropped on purpose: the request makes the single crash reporter service now
    // instead of at some later first use.
    rootContainer->Resolve<Sdk::ICrashReporterService>();
}

void Root::TrackDeviceTier() {
    using ClientPerformanceMetrics::AutoCompletingBuilder;
    const auto tracking = rootContainer->Resolve<Sdk::ITrackingService>();
    const auto tierProvider = rootContainer->Resolve<IDeviceTierProvider>();
    // Tier and detection type are sent by enumerator name, so renaming an enumerator changes the
    // tracked data.
    tracking->TrackEvent(AutoCompletingBuilder::PerformanceMetricDeviceInfoGraphicsTierSingleValue(
        Runtime::EnumName(tierProvider->DetectionType()), Runtime::EnumName(tierProvider->Tier()), std::string()));

    const Engine::SystemInfoValues& system = Engine::SystemInfo::Values();
    // The arguments are matched by position alone. Neighbours such as width and height can be
    // swapped and still compile, so check the order against the builder when changing this call.
    tracking->TrackEvent(AutoCompletingBuilder::PerformanceMetricDeviceInfo(
        Engine::Screen::width(), Engine::Screen::height(), Engine::Screen::dpi(), system.operatingSystem,
        system.processorType, system.processorFrequency, system.processorCount, system.systemMemorySize,
        system.deviceModel, DeviceTypeName(system.deviceType), system.graphicsMemorySize, system.graphicsDeviceName,
        system.graphicsDeviceVersion, system.graphicsShaderLevel, system.graphicsMultiThreaded, std::string()));
}

// ---------------------------------------------------------------- running and tear-down

void Root::Update() {
    // Both pointers are null until Init has run, hence the tests. The state machine steps first,
    // so the notifier's update sees the state this frame has reached.
    if (stateMachine) {
        stateMachine->Update();
    }
    if (appNotifier) {
        appNotifier->Update();
    }
}

void Root::OnApplicationFocus(const bool focus) {
    // A focus change that arrives before Init has made the notifier is dropped and not replayed
    // later.
    if (appNotifier) {
        appNotifier->Focus(focus);
    }
}

void Root::OnApplicationPause(const bool pause) {
    if (appNotifier) {
        appNotifier->Pause(pause);
    }
}

// Quitting shuts the notifier down but keeps the containers, which are released in OnDestroy.
void Root::OnApplicationQuit() { TearDown(); }

// The notifier's shut-down listeners live in the containers: they are told to shut down
// before the containers release them.
void Root::OnDestroy() {
    StopListeningToBootstrapper();
    TearDown();
    DisposeContainers();
}

void Root::TearDown() {
    // A root that goes away before Init made the notifier has nothing to shut down.
    if (!appNotifier) {
        return;
    }
    appNotifier->Shutdown();
    // Quit and destroy both come through here and the notifier is not reset, so Shutdown can run
    // twice. Clearing after the first pass is meant to leave the second with no listeners to tell.
    appNotifier->Clear();
}

}  // namespace Pemble::Shared
