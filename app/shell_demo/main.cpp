// shell_demo: the application shell run headless, frame by frame.
//
// The start-up runner runs three steps (the second fails once and is retried); a stand-in
// scene root composes the shell's services, builds the application state machine and
// enters Init; a stand-in game root registers the splash, meta and game states and fires
// Splash; stand-in screen roots move on by themselves: Splash -> Meta -> Game -> Meta.
// At the end the demo writes a save file under <persistent data>/pemble/<game>/ and reads
// it back.
//
//   shell_demo [--frames N] [--game NAME]
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Routine.hpp"
#include "Engine/Templates.hpp"
#include "Pemble/Shared/AppNotifier/AppNotifier.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Pemble/Shared/Services/ConsoleCommands/ConsoleCommandService.hpp"
#include "Pemble/Shared/Services/Time/TimeService.hpp"
#include "Pemble/Shared/StateMachine/InitState.hpp"
#include "Pemble/Shared/StateMachine/SceneRootState.hpp"
#include "Runtime/MainThreadQueue.hpp"
#include "Vesk/Bootstrapping/Bootstrapper.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"

using namespace Pemble::Shared;
using Vesk::Bootstrapping::Bootstrapper;
using Vesk::Bootstrapping::StartupInitializer;

namespace {

// Simulated time per frame, passed to StepFrames. At this step the default 600 frames cover 10 s,
// and the 0.5 s wait of a screen takes about 30 frames.
constexpr float FrameSeconds = 1.0f / 60.0f;

// Wraps an object that something else owns in a shared_ptr whose deleter does nothing. The
// container can then hold it like its other instances without ever destroying it. The object must
// outlive every copy of the pointer, because the count keeps nothing alive.
template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    return std::shared_ptr<T>(&object, [](T*) {});
}

// ---------------------------------------------------------------- start-up steps

class ConfigurationStep final : public StartupInitializer {
public:
    Engine::Routine Init() override {
        Engine::Debug::Log("[demo] configuration step: ready");
        // Hands control back once before the step ends; the co_yield is also what makes this body
        // a coroutine.
        co_yield nullptr;
    }
};

// Fails on its first attempt, as a flaky network step might.
class FlakyStep final : public StartupInitializer {
public:
    // Counts the attempt before the first yield and keeps the count in a member, so a second run
    // of the same object sees it. Run 1 sets attempts_ to 1, reports the error and ends; run 2
    // sets it to 2 and reaches the ready log.
    Engine::Routine Init() override {
        ++attempts_;
        co_yield nullptr;
        if (attempts_ == 1) {
            NotifyInitializationError("flaky step failed on attempt 1");
            // Ends the routine right after the report; without it the failed attempt would also
            // log that it is ready.
            co_return;
        }
        Engine::Debug::Log("[demo] flaky step: ready on attempt " + std::to_string(attempts_));
    }

private:
    int attempts_ = 0;
};

class ServicesStep final : public StartupInitializer {
public:
    Engine::Routine Init() override {
        // About six frames at FrameSeconds, so this step spans several frames instead of finishing
        // at once.
        co_yield Engine::WaitForSeconds{0.1f};
        Engine::Debug::Log("[demo] services step: ready");
    }
};

// ---------------------------------------------------------------- save data

struct DemoSaveData : ISaveData {
    int framesRun = 0;
    std::string lastState;
    // Seconds from the time service. It stays 0 until SaveAndReload fills it in just before
    // saving.
    std::int64_t savedAt = 0;
};

// Found by the JSON library through argument-dependent lookup, so it has to stay in the namespace
// of DemoSaveData. The keys must match those read in from_json; a list of string-first pairs
// becomes a JSON object.
void to_json(nlohmann::json& json, const DemoSaveData& data) {
    json = {{"framesRun", data.framesRun}, {"lastState", data.lastState}, {"savedAt", data.savedAt}};
}

// at() throws when a key is absent and get_to() throws on a wrong type, so a field added here
// makes older saves without that key fail to convert.
void from_json(const nlohmann::json& json, DemoSaveData& data) {
    json.at("framesRun").get_to(data.framesRun);
    json.at("lastState").get_to(data.lastState);
    json.at("savedAt").get_to(data.savedAt);
}

// Counts frames through the update notifier, as the game's lives service ticks.
class FrameCounter final : public IUpdatable, public ISaveAble<DemoSaveData> {
public:
    void Update() override { ++frames; }
    // Returns a snapshot by value, so frames counted later do not change data that is already
    // being saved.
    DemoSaveData GetSaveData() const override {
        DemoSaveData data;
        data.framesRun = frames;
        data.lastState = lastState;
        data.savedAt = savedAt;
        return data;
    }
    // Names the save for writing, for loading and for the path that SaveAndReload prints, so
    // changing it moves all three together.
    std::string GetSaveDataFilename() const override { return "shell_demo"; }

    // Counts the updates the notifier delivers, not engine frames, so it can differ from the total
    // that main prints.
    int frames = 0;
    // Written by DemoRoot::Update and compared with "Meta" in main, so it must hold the
    // enumerator's name as EnumName gives it.
    std::string lastState;
    std::int64_t savedAt = 0;
};

// ---------------------------------------------------------------- stand-in roots

// The application's scene root: composes the shell's services and drives the machine.
class DemoRoot final : public ValdryContext {
public:
    explicit DemoRoot(std::string gameName) : gameName_(std::move(gameName)) {}

    // DemoGameRoot looks this container up by the Root id and derives its own from it, so it has
    // to exist before the game root is set up.
    void SetupContainers() override {
        rootContainer = std::make_shared<Di::Container>(GetRootContainerId());
        AddContainer(rootContainer);
    }

    // Binds the services first, then starts the machine. The game root resolves the machine from
    // this container, so the bindings must be complete before the machine enters Init.
    void Init() override {
        rootContainer->Bind<AppNotifier>().FromInstance(notifier_);
        // Bound through Borrow because the component belongs to its game object; an owning pointer
        // would delete it a second time.
        rootContainer->Bind<ValdryContext>().WithId("Root").FromInstance(Borrow<ValdryContext>(*this));
        rootContainer->Bind<ValdryContextTemplate>().WithId("GameRoot").FromInstance(
            std::make_shared<ValdryContextTemplate>("TilesRoot"));
        rootContainer->Bind<IAppStateMachine>().FromInstance(machine_);
        rootContainer->Bind<ApplicationPathsProvider>().FromInstance(
            std::make_shared<ApplicationPathsProvider>(gameName_));
        // The lambda runs on resolve, not here, and takes the paths provider from the container it
        // is given.
        rootContainer->Bind<ILocalPersister>().FromMethod([](Di::Container& container) {
            return std::make_shared<LocalPersister>(container.Resolve<ApplicationPathsProvider>());
        });
        rootContainer->Bind<ITimeService>().To<TimeService>().AsSingle();
        rootContainer->Bind<IConsoleCommandService>().To<ConsoleCommandService>().AsSingle();
        rootContainer->Bind<FrameCounter>().FromInstance(counter_);
        rootContainer->ResolveNonLazy();

        // Resolved only for the side effect of construction; the returned pointer is dropped.
        rootContainer->Resolve<IConsoleCommandService>();  // registers itself for shut-down
        notifier_->RegisterUpdatable(*counter_);

        // The state and the transitions are registered before machine_->Init, since the entered
        // state leads to the game root, which fires Splash on this same machine.
        auto initState = std::make_shared<InitState>(AppStates::Init, *machine_);
        machine_->RegisterState(initState);
        RegisterAppTransitions(*machine_);
        machine_->Init(initState, nullptr);
        notifier_->Launch();
        SetInitialized(true);
    }

    InjectionContainers GetRootContainerId() const override { return InjectionContainers::Root; }
    void Enter(const IStateContext*) override {}
    void Exit() override {}

    // The machine goes first, so a state change made in this update is already visible to the
    // notifier's listeners and to lastState. The null check covers updates in which no state is
    // current; lastState then keeps its earlier value.
    void Update() override {
        machine_->Update();
        notifier_->Update();
        if (machine_->CurrentState() != nullptr) {
            counter_->lastState = Runtime::EnumName(machine_->GetCurrentState());
        }
    }

    void OnApplicationQuit() override {
        // Shutdown comes before Clear, while the notifier still holds what was registered with it.
        notifier_->Shutdown();
        notifier_->Clear();
    }

    FrameCounter& Counter() { return *counter_; }
    std::shared_ptr<Di::Container> Container() const { return rootContainer; }

private:
    std::string gameName_;
    // Created together with the component rather than in Init, so Counter() returns a valid
    // reference as soon as the root exists.
    std::shared_ptr<AppNotifier> notifier_ = std::make_shared<AppNotifier>();
    std::shared_ptr<AppStateMachine> machine_ = std::make_shared<AppStateMachine>();
    std::shared_ptr<FrameCounter> counter_ = std::make_shared<FrameCounter>();
};

// The game's composition root: registers the splash, meta and game states with their
// root templates and fires Splash once set up.
class DemoGameRoot final : public ValdryContext {
public:
    // Makes a child of the Root container. Init resolves the state machine through this child
    // although it is bound only in the parent.
    void SetupContainers() override {
        rootContainer = Di::ContextRoot::GetContainer(InjectionContainers::Root)
                            ->CreateSubContainer(GetRootContainerId());
        AddContainer(rootContainer);
    }

    void Init() override {
        // Each name serves as binding id and as template name, and RegisterTemplates registers the
        // same three. A rename has to be made in both places.
        for (const char* name : {"SplashRoot", "MetaRoot", "GameplayRoot"}) {
            rootContainer->Bind<ValdryContextTemplate>().WithId(name).FromInstance(
                std::make_shared<ValdryContextTemplate>(name));
        }
        const auto machine = rootContainer->Resolve<IAppStateMachine>();
        const InjectionContainers container = GetRootContainerId();
        machine->RegisterState(std::make_shared<SplashState>(container, AppStates::Splash, *machine));
        machine->RegisterState(std::make_shared<MetaState>(container, AppStates::Meta, *machine));
        machine->RegisterState(std::make_shared<GameState>(container, AppStates::Game, *machine));
        SetInitialized(true);
    }

    InjectionContainers GetRootContainerId() const override { return InjectionContainers::TilesRoot; }

    // Splash can be fired here only because Init has already registered the splash state with the
    // machine.
    void Enter(const IStateContext*) override {
        Engine::Debug::Log("[demo] game root entered; firing Splash");
        Di::ContextRoot::GetContainer(InjectionContainers::Root)
            ->Resolve<IAppStateMachine>()
            ->Transition(AppStateEvents::Splash, nullptr, false);
    }
    void Exit() override {}
};

// A screen's root: shows for a while, then asks for the next state.
class DemoScreenRoot final : public ValdryContext {
public:
    void SetupContainers() override {}
    void Init() override { SetInitialized(true); }
    InjectionContainers GetRootContainerId() const override { return InjectionContainers::TilesRoot; }

    void Enter(const IStateContext*) override {
        // Counted before MoveOn starts, so the routine sees 1 on the first visit and 2 on the
        // second. This relies on the same component being entered again.
        ++entries_;
        Engine::Debug::Log("[demo] " + gameObject().name() + " entered (" + std::to_string(entries_) + ")");
        StartCoroutine(MoveOn());
    }
    void Exit() override { Engine::Debug::Log("[demo] " + gameObject().name() + " left"); }

private:
    // One class plays all three screens, so the routine asks the machine which one is showing, and
    // does so after the wait. The tour runs Splash to Meta, Meta with entries_ 1 to Game, Game to
    // Meta, then Meta with entries_ 2 quits.
    Engine::Routine MoveOn() {
        co_yield Engine::WaitForSeconds{0.5f};
        const auto machine = Di::ContextRoot::GetContainer(InjectionContainers::Root)->Resolve<IAppStateMachine>();
        switch (machine->GetCurrentState()) {
            case AppStates::Splash: machine->Transition(AppStateEvents::Meta, nullptr, false); break;
            case AppStates::Game: machine->Transition(AppStateEvents::Meta, nullptr, false); break;
            case AppStates::Meta:
                if (entries_ == 1) {
                    machine->Transition(AppStateEvents::Play, nullptr, false);
                } else {
                    Engine::Debug::Log("[demo] back on the meta screen; quitting");
                    Engine::Application::Quit(0);
                }
                break;
            case AppStates::Init: break;
        }
    }

    int entries_ = 0;
};

// Has to run before frames are stepped, because the templates are looked up by name once the
// machine starts moving.
void RegisterTemplates() {
    Engine::Templates::Register("TilesRoot", [](Engine::GameObject& root) { root.AddComponent<DemoGameRoot>(); });
    for (const char* name : {"SplashRoot", "MetaRoot", "GameplayRoot"}) {
        Engine::Templates::Register(name, [](Engine::GameObject& root) { root.AddComponent<DemoScreenRoot>(); });
    }
}

// The handlers go onto the static events before the runner is created, so its first outcome cannot
// be missed.
void WireStartupRunner() {
    Bootstrapper::OnInitializationError += Runtime::Delegate<void()>([] {
        Engine::Debug::LogWarning("[demo] start-up failed; retrying in 0.2 s");
        // Retries later through the main-thread queue instead of from inside the error event. The
        // runner is looked up again when the delay ends, since it may be gone by then.
        Runtime::MainThreadQueue::Instance().PostDelayed(0.2, [] {
            if (Bootstrapper* const runner = Bootstrapper::Instance()) {
                runner->Retry();
            }
        });
    });
    Bootstrapper::OnInitialized += Runtime::Delegate<void()>([] {
        Engine::Debug::Log("[demo] start-up runner: every step initialized");
    });
    Bootstrapper::InitializerList steps = {
        std::make_shared<ConfigurationStep>(),
        std::make_shared<FlakyStep>(),
        std::make_shared<ServicesStep>(),
    };
    Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
}

// Writes the demo's save, reads it back and reports both.
bool SaveAndReload(DemoRoot& root) {
    FrameCounter& counter = root.Counter();
    // Must be set before Save, which takes its data from the counter.
    counter.savedAt = root.Container()->Resolve<ITimeService>()->GetCurrentTimeInSeconds();
    const auto persister = root.Container()->Resolve<ILocalPersister>();
    persister->Save(counter, true);
    const std::optional<DemoSaveData> loaded = persister->Load(counter);
    // The path is available on the concrete persister, not used through the interface, so another
    // implementation prints "?" instead.
    const auto* const local = dynamic_cast<const LocalPersister*>(persister.get());
    std::cout << "[demo] saved to " << (local != nullptr ? local->GetSaveFilePath(counter.GetSaveDataFilename()) : "?")
              << '\n';
    if (!loaded) {
        std::cout << "[demo] the save could not be read back\n";
        return false;
    }
    std::cout << "[demo] read back: framesRun=" << loaded->framesRun << " lastState=" << loaded->lastState << '\n';
    // No frame runs between saving and this check, so the live counter still holds the saved
    // values and both fields must match exactly.
    return loaded->framesRun == counter.frames && loaded->lastState == counter.lastState;
}

}  // namespace

int main(int argc, char** argv) {
    // Leaves ample room: four screen visits of 0.5 s need about 2 s of the 10 s.
    int maxFrames = 600;
    std::string gameName = "tiles";
    // Options are read as name and value pairs, hence the step of two and the bound that keeps
    // argv[i + 1] in range.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--frames") {
            maxFrames = std::atoi(argv[i + 1]);
        } else if (option == "--game") {
            gameName = argv[i + 1];
        } else {
            std::cerr << "usage: shell_demo [--frames N] [--game NAME]\n";
            return 2;
        }
    }

    // Load-time hook, before the first scene.
    Vesk::VeskConsole::CMD::InitializeOnLoad();

    RegisterTemplates();
    WireStartupRunner();
    DemoRoot& root = Engine::GameObject::Create("Root").AddComponent<DemoRoot>(gameName);

    const int framesRun = Engine::StepFrames(maxFrames, FrameSeconds);
    std::cout << "[demo] ran " << framesRun << " frames; start-up runner initialized: "
              << (Bootstrapper::IsInitialized() ? "yes" : "no") << '\n';

    const bool saved = SaveAndReload(root);
    // lastState is already "Meta" on the first visit, so it proves little alone. Quit is called
    // only on the second visit, which makes isQuitting the sign that the whole tour ran.
    const bool reachedMeta = root.Counter().lastState == "Meta" && Engine::Application::isQuitting();
    return saved && reachedMeta && Bootstrapper::IsInitialized() ? 0 : 1;
}
