/*
 * Runs the application state machine with its Init, Splash, Meta and Game states over stub scene
 * roots, and checks which roots are set up, entered and left, and in which frame. SetUp binds root
 * templates into two containers; the states instantiate StubRoots from them, and each stub writes
 * "object.Call" to the shared Journal. A MachineDriver updates the machine every frame, so what
 * Fire starts unfolds over the frames stepped after it. Tests steer the stubs through two static
 * switches, which SetUp restores, and through MarkInitialized. StartMachine has to run before the
 * first Fire.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Di/Container.hpp"
#include "Di/ContextRoot.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/InputFeed.hpp"
#include "Engine/Templates.hpp"
#include "Pemble/Shared/StateMachine/InitState.hpp"
#include "Pemble/Shared/StateMachine/SceneRootState.hpp"

using namespace Pemble::Shared;

namespace {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A scene root that is ready once started, unless told to wait.
class StubRoot final : public ValdryContext {
public:
    // Static because the states create the roots themselves: a test has to choose the behaviour
    // before the instance exists.
    static inline bool initializeAtStart = true;
    static inline bool throwOnEnter = false;

    void SetupContainers() override { Note("Setup"); }
    void Init() override {
        Note("Init");
        // With the switch off, the root stays uninitialized until a test calls MarkInitialized,
        // and an entry waiting for it is held up that long.
        if (initializeAtStart) {
            SetInitialized(true);
        }
    }
    InjectionContainers GetRootContainerId() const override { return InjectionContainers::TilesGame; }
    void Enter(const IStateContext*) override {
        // Noted before the throw, so a failing entry still appears in the journal.
        Note("Enter");
        if (throwOnEnter) {
            throw Runtime::InvalidOperationException("enter failed");
        }
    }
    void Exit() override { Note("Exit"); }
    // Lets a test set the flag from outside. Passing false makes an existing root one that has to
    // be waited for again.
    void MarkInitialized(bool initialized = true) { SetInitialized(initialized); }

private:
    // Roots instantiated from a template carry the suffix "(Clone)", so "TilesRoot" is journaled
    // as "TilesRoot(Clone).Setup", while the directly created application root is plain "Root".
    void Note(const std::string& what) { Journal().push_back(gameObject().name() + "." + what); }
};

// Updates the machine every frame, as the application's scene root does.
class MachineDriver final : public Engine::Behaviour {
public:
    // Borrowed from the fixture and needed before the first frame, because Update dereferences it.
    AppStateMachine* machine = nullptr;
    void Update() override { machine->Update(); }
};

template <typename T>
std::shared_ptr<T> Borrow(T& object) {
    // The empty deleter makes the pointer non-owning: the component belongs to its game object,
    // and the container must not delete it.
    return std::shared_ptr<T>(&object, [](T*) {});
}

class AppStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Engine objects, the container registry and the journal are shared by the whole process,
        // so leftovers of an earlier test are cleared before anything is built.
        Engine::Reset();
        Di::ContextRoot::ResetForTests();
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceived.Add(
            [this](const std::string& line, const std::string&, Engine::LogType) { log.push_back(line); });
        Journal().clear();
        StubRoot::initializeAtStart = true;
        StubRoot::throwOnEnter = false;
        for (const char* name : {"TilesRoot", "SplashRoot", "MetaRoot", "GameplayRoot"}) {
            Engine::Templates::Register(name, [](Engine::GameObject& object) { object.AddComponent<StubRoot>(); });
        }

        Engine::GameObject& rootObject = Engine::GameObject::Create("Root");
        appRoot = &rootObject.AddComponent<StubRoot>();
        Engine::GameObject::Create("Driver").AddComponent<MachineDriver>().machine = &machine;

        auto rootContainer = std::make_shared<Di::Container>(InjectionContainers::Root);
        rootContainer->Bind<ValdryContext>().WithId("Root").FromInstance(Borrow<ValdryContext>(*appRoot));
        // "GameRoot" is the id used for the lookup and "TilesRoot" the registered template, which
        // is why the journal shows TilesRoot(Clone).
        rootContainer->Bind<ValdryContextTemplate>().WithId("GameRoot").FromInstance(
            std::make_shared<ValdryContextTemplate>("TilesRoot"));
        // The splash, meta and game states are constructed with this container's id, and their
        // root templates are bound here under the ids "SplashRoot", "MetaRoot" and "GameplayRoot".
        auto tilesContainer = rootContainer->CreateSubContainer(InjectionContainers::TilesRoot);
        tilesContainer->Bind<ValdryContextTemplate>().WithId("SplashRoot").FromInstance(
            std::make_shared<ValdryContextTemplate>("SplashRoot"));
        tilesContainer->Bind<ValdryContextTemplate>().WithId("MetaRoot").FromInstance(
            std::make_shared<ValdryContextTemplate>("MetaRoot"));
        tilesContainer->Bind<ValdryContextTemplate>().WithId("GameplayRoot").FromInstance(
            std::make_shared<ValdryContextTemplate>("GameplayRoot"));
        registry.AddContainer(rootContainer);
        registry.AddContainer(tilesContainer);

        machine.RegisterState(std::make_shared<InitState>(AppStates::Init, machine));
        // Kept as members so that tests can ask each state for its RootInstance. These three join
        // the machine only in StartMachine, after its Init.
        splash = std::make_shared<SplashState>(InjectionContainers::TilesRoot, AppStates::Splash, machine);
        meta = std::make_shared<MetaState>(InjectionContainers::TilesRoot, AppStates::Meta, machine);
        game = std::make_shared<GameState>(InjectionContainers::TilesRoot, AppStates::Game, machine);
        RegisterAppTransitions(machine);
    }

    void TearDown() override {
        // The containers go first, while the application root that they refer to without owning
        // still exists.
        registry.DisposeContainers();
        Engine::Reset();
        Di::ContextRoot::ResetForTests();
    }

    void StartMachine() {
        machine.Init(std::make_shared<InitState>(AppStates::Init, machine), nullptr);
        machine.RegisterState(splash);
        machine.RegisterState(meta);
        machine.RegisterState(game);
        // Root's Init and the game root's Init; the awaited wait resumes its awaiter one
        // queue pass after it completes, so the entry lands on the third frame.
        Engine::StepFrames(3, 0.02f);
    }

    // Long enough for the entry to finish before the next transition.
    void Fire(AppStateEvents event, int frames = 4) {
        machine.Transition(event, nullptr, false);
        // A smaller count stops while the entry is still under way: Fire(AppStateEvents::Play, 2)
        // returns with a new root that is still waiting to be initialized.
        Engine::StepFrames(frames, 0.02f);
    }

    std::vector<std::string> Take() { return std::exchange(Journal(), {}); }

    Di::ContextRoot registry;
    AppStateMachine machine;
    StubRoot* appRoot = nullptr;
    std::shared_ptr<SplashState> splash;
    std::shared_ptr<MetaState> meta;
    std::shared_ptr<GameState> game;
    std::vector<std::string> log;
};

TEST_F(AppStatesTest, TheApplicationRunsInitSplashMetaGameMeta) {
    StartMachine();
    // Both roots are set up before either is initialised, and only the game root is entered; the
    // application root gets no Enter.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Root.Setup", "TilesRoot(Clone).Setup", "Root.Init",
                                                "TilesRoot(Clone).Init", "TilesRoot(Clone).Enter"}));

    Fire(AppStateEvents::Splash);
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Splash);
    // Leaving Init calls Exit on the application root, not on the TilesRoot(Clone) that was
    // entered.
    EXPECT_EQ(Take(), (std::vector<std::string>{"Root.Exit", "SplashRoot(Clone).Setup", "SplashRoot(Clone).Init",
                                                "SplashRoot(Clone).Enter"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "Enter State:Splash Exit State: Init"), log.end());

    Fire(AppStateEvents::Meta);
    const Engine::Ref<ValdryContext> metaRoot = meta->RootInstance();
    ASSERT_TRUE(metaRoot);
    Fire(AppStateEvents::Play);
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Game);
    // Discards the first visits to Meta and Game, so that the way back is compared on its own.
    Take();

    Fire(AppStateEvents::Meta);
    EXPECT_EQ(Take(), (std::vector<std::string>{"GameplayRoot(Clone).Exit", "MetaRoot(Clone).Enter"}));
    EXPECT_EQ(meta->RootInstance(), metaRoot);  // reused, not instantiated again
    // Leaving a state deactivates its root without destroying it, which is what makes the reuse
    // possible.
    EXPECT_FALSE(game->RootInstance()->gameObject().activeSelf());

    Fire(AppStateEvents::Play);
    EXPECT_TRUE(game->RootInstance()->gameObject().activeSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"MetaRoot(Clone).Exit", "GameplayRoot(Clone).Enter"}));
}

TEST_F(AppStatesTest, TheBKeyInTheGameGoesBackToMeta) {
    StartMachine();
    Fire(AppStateEvents::Splash);
    Fire(AppStateEvents::Meta);
    Fire(AppStateEvents::Play);
    ASSERT_EQ(machine.GetCurrentState(), AppStates::Game);

    // A frame without the key shows that the game state stays put by itself, so the later change
    // must come from the key.
    Engine::StepFrames(1, 0.02f);
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Game);
    // The game state's update queues Meta; the same machine update then makes it.
    Engine::InputFeed::KeyDown(Engine::KeyCode::B);
    Engine::StepFrames(1, 0.02f);
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Meta);
}

TEST_F(AppStatesTest, EntryWaitsForTheRootToBeInitializedWithoutLimit) {
    StartMachine();
    // Switched off after StartMachine, so the game root has initialised normally and only the
    // splash root is left waiting.
    StubRoot::initializeAtStart = false;
    // Fifty frames are one second of engine time. The state is current all along, although its
    // root has not been entered.
    Fire(AppStateEvents::Splash, 50);
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Splash);
    const auto& journal = Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "SplashRoot(Clone).Enter"), 0);

    auto* const root = dynamic_cast<StubRoot*>(splash->RootInstance().Get());
    ASSERT_NE(root, nullptr);
    root->MarkInitialized();
    Engine::StepFrames(1, 0.02f);  // the poll sees the flag
    EXPECT_NE(Journal().back(), "SplashRoot(Clone).Enter");
    Engine::StepFrames(1, 0.02f);  // the entry resumes
    EXPECT_EQ(Journal().back(), "SplashRoot(Clone).Enter");

    // Already initialized: the wait completes at its first poll.
    EXPECT_TRUE(root->WaitUntilInitialized().IsCompletedSuccessfully());
}

// The machine does not wait for an entry: a state left while its root initialises must
// not enter it afterwards, and of two visits made during one wait only the last enters.
TEST_F(AppStatesTest, AnEntryThatResumesAfterItsStateWasLeftDoesNotEnter) {
    StartMachine();
    Fire(AppStateEvents::Splash);
    Fire(AppStateEvents::Meta);
    // The splash and meta roots exist and are initialised by now, so only the gameplay root, not
    // yet created, is affected.
    StubRoot::initializeAtStart = false;
    Fire(AppStateEvents::Play, 2);  // the new root starts and waits
    ASSERT_EQ(machine.GetCurrentState(), AppStates::Game);
    Take();
    Fire(AppStateEvents::Meta, 1);
    ASSERT_EQ(machine.GetCurrentState(), AppStates::Meta);

    auto* const root = dynamic_cast<StubRoot*>(game->RootInstance().Get());
    ASSERT_NE(root, nullptr);
    // The flag rises only after Game was left, so the pending wait completes for a visit that is
    // already over.
    root->MarkInitialized();
    Engine::StepFrames(4, 0.02f);
    // The root gets its Exit although it was never entered, so an Exit must not rely on an earlier
    // Enter. The late entry must not activate the root again either.
    EXPECT_EQ(Take(), (std::vector<std::string>{"GameplayRoot(Clone).Exit", "MetaRoot(Clone).Enter"}));
    EXPECT_FALSE(root->gameObject().activeSelf());

    // Left and entered again during the wait: one Enter, for the visit under way.
    root->MarkInitialized(false);
    // Play, Meta and Play at one frame each start two visits to Game during one wait. Raising the
    // flag releases both entries, and only the one for the current visit may go on, hence a count
    // of 1 and not 2.
    Fire(AppStateEvents::Play, 1);
    Fire(AppStateEvents::Meta, 1);
    Fire(AppStateEvents::Play, 1);
    ASSERT_EQ(machine.GetCurrentState(), AppStates::Game);
    root->MarkInitialized();
    Engine::StepFrames(4, 0.02f);
    const auto journal = Take();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "GameplayRoot(Clone).Enter"), 1);
    EXPECT_TRUE(root->gameObject().activeSelf());
}

TEST_F(AppStatesTest, AFailingEntryIsLoggedAndTheStateStaysCurrent) {
    StartMachine();
    // Set after StartMachine, so that the game root's entry has already succeeded.
    StubRoot::throwOnEnter = true;
    // Drops the start-up lines, so the search below can only match something logged from here on.
    log.clear();
    Fire(AppStateEvents::Splash);
    // A failed entry is not rolled back: the machine does not return to Init.
    EXPECT_EQ(machine.GetCurrentState(), AppStates::Splash);
    const bool logged = std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("enter failed") != std::string::npos;
    });
    EXPECT_TRUE(logged);
}

TEST_F(AppStatesTest, WaitingOnADestroyedRootFails) {
    // With the flag never raised, the wait can end only through the destruction of its root, and
    // it has to end as faulted rather than stay pending.
    StubRoot::initializeAtStart = false;
    StubRoot& root = Engine::GameObject::Create("Lonely").AddComponent<StubRoot>();
    const auto wait = root.WaitUntilInitialized();
    Engine::Object::Destroy(&root.gameObject());
    Engine::StepFrames(2, 0.02f);
    EXPECT_TRUE(wait.IsFaulted());
}

}  // namespace
