/*
 * Loads scene compositions into a running engine and compares the loaded scenes and one ordered
 * journal with what is expected. Log lines and loader events go into the same journal, so the
 * tests can check their order relative to each other. Work spreads over frames: a test asks for a
 * composition, steps the engine and only then looks at the result. A last test, outside the
 * fixture, exercises the sample behaviour and its field descriptors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/SceneManager.hpp>

#include <memory>
#include <string>
#include <vector>

#include "MultiSceneLoader/SceneLoader.hpp"
#include "Proto/ServiceLocator.hpp"

using namespace MultiSceneLoader;

namespace {

// Frame length in seconds. The tests count frames, so 12 steps come to 0.24 s of engine time.
constexpr float Dt = 0.02f;

class SceneLoaderTest : public ::testing::Test {
protected:
    // Scene names are registered before the first load, with builders that add nothing. No frame
    // is stepped here, so a test can still set up the loader or add scenes before the loader's
    // first frame.
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceived.Add(onLog_);
        for (const char* name : {"Main", "A", "B", "C", "D"}) {
            Engine::SceneManager::RegisterScene(name, [](Engine::Scene&) {});
        }
        Engine::SceneManager::LoadScene("Main");
        loader_ = &Engine::GameObject::Create("Loader").AddComponent<SceneLoader>();
        loader_->OnSceneCompositionLoaded.Add([this] { journal_.push_back("composition loaded"); });
        loader_->OnInit.Add([this] { journal_.push_back("init"); });
    }
    // The handler goes before the engine is reset, so messages from the reset do not reach the
    // journal. The locator is a process-wide singleton and may still hold a handle to this test's
    // loader, so it is emptied too.
    void TearDown() override {
        Engine::Debug::logMessageReceived.Remove(onLog_);
        Proto::ServiceLocator::Instance().Clear();
        Engine::Reset();
    }

    // The fixed name "Play" is what the expected log lines show in brackets. Paths are given as
    // "Scenes/A" although the scene is registered as "A"; the loader has to match the two.
    static std::shared_ptr<SceneComposition> Composition(std::vector<std::string> paths) {
        auto composition = std::make_shared<SceneComposition>();
        composition->name = "Play";
        composition->ScenePaths = std::move(paths);
        return composition;
    }
    // Keeps the scene manager's order, so ElementsAre checks the order of loading as well as the
    // set.
    static std::vector<std::string> Loaded() {
        std::vector<std::string> names;
        for (int i = 0; i < Engine::SceneManager::sceneCount(); ++i) {
            names.push_back(Engine::SceneManager::GetSceneAt(i).name());
        }
        return names;
    }

    SceneLoader* loader_ = nullptr;
    std::vector<std::string> journal_;
    // Kept as a member so that TearDown passes Remove the same handler that SetUp passed to Add.
    // Errors alone get a prefix; other levels are recorded as plain text.
    Engine::Debug::MessageHandler onLog_ = [this](const std::string& condition, const std::string&, Engine::LogType type) {
        journal_.push_back((type == Engine::LogType::Error ? "error: " : "") + condition);
    };
};

// Main, A and C are loaded and A, B and D are wanted: C goes, A stays untouched, B and D are
// added. Main survives although the composition does not list it. The journal also fixes the
// order: unloading before loading, B made active before D is loaded, and both events after the
// last scene.
TEST_F(SceneLoaderTest, UnloadsWhatDoesNotBelongLoadsWhatIsMissingAndActivatesTheFirstLoaded) {
    Engine::SceneManager::LoadScene("A", Engine::LoadSceneMode::Additive);
    Engine::SceneManager::LoadScene("C", Engine::LoadSceneMode::Additive);
    Engine::StepFrames(1, Dt);
    // Drops what the set-up frame recorded, so the journal starts with the composition under test.
    journal_.clear();
    // Two scenes still to load: the first of them becomes active, not the last.
    loader_->LoadSceneComposition(Composition({"Scenes/A", "Scenes/B", "Scenes/D"}));
    // Filled during the call itself, before any frame is stepped, and holds paths, not scene
    // names.
    EXPECT_THAT(loader_->ScenesToUnload(), ::testing::ElementsAre("Scenes/C"));
    Engine::StepFrames(12, Dt);
    EXPECT_THAT(Loaded(), ::testing::ElementsAre("Main", "A", "B", "D"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "B");
    EXPECT_THAT(journal_, ::testing::ElementsAre("SceneLoader - Loading scene composition [Play]", "  - Scene [Scenes/C]",
                                                 "  + Scene [Scenes/B]", "  * Set active scene [Scenes/B]",
                                                 "  + Scene [Scenes/D]", "composition loaded", "init"));
}

// An empty first path refuses the whole composition even though the second path is valid, and an
// empty list is treated the same way. The refusal comes before any unloading, so C is still there.
// The "Loading" line is logged ahead of the check and therefore appears for refused compositions
// too.
TEST_F(SceneLoaderTest, ACompositionWithAnEmptyFirstPathIsRefusedAndChangesNothing) {
    Engine::SceneManager::LoadScene("C", Engine::LoadSceneMode::Additive);
    Engine::StepFrames(1, Dt);
    journal_.clear();
    loader_->LoadSceneComposition(Composition({"", "Scenes/B"}));
    loader_->LoadSceneComposition(Composition({}));
    Engine::StepFrames(6, Dt);
    EXPECT_THAT(Loaded(), ::testing::ElementsAre("Main", "C"));
    EXPECT_THAT(journal_, ::testing::ElementsAre("SceneLoader - Loading scene composition [Play]",
                                                 "error: SceneLoader - Invalid scene composition",
                                                 "SceneLoader - Loading scene composition [Play]",
                                                 "error: SceneLoader - Invalid scene composition"));
}

// Nothing is loaded, so no scene is made active; the test compares with the scene that was active
// before the call. Listeners waiting for the events must still hear them, or they would wait
// forever.
TEST_F(SceneLoaderTest, WhenEverythingIsLoadedAlreadyBothEventsAreStillRaised) {
    Engine::SceneManager::LoadScene("A", Engine::LoadSceneMode::Additive);
    Engine::SceneManager::LoadScene("B", Engine::LoadSceneMode::Additive);
    Engine::StepFrames(1, Dt);
    const std::string active = Engine::SceneManager::GetActiveScene().name();
    journal_.clear();
    loader_->LoadSceneComposition(Composition({"Scenes/A", "Scenes/B"}));
    Engine::StepFrames(4, Dt);
    EXPECT_THAT(Loaded(), ::testing::ElementsAre("Main", "A", "B"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), active);
    EXPECT_THAT(journal_, ::testing::ElementsAre("SceneLoader - Loading scene composition [Play]", "composition loaded",
                                                 "init"));
}

// The default is assigned before the first frame, in time for the loader's start. The other tests
// that use the fixture add a second scene before stepping, which keeps them off this path.
TEST_F(SceneLoaderTest, WithOnlyTheMainSceneTheDefaultCompositionIsLoadedAtStart) {
    loader_->DefaultSceneComposition = Composition({"Scenes/A"});
    Engine::StepFrames(6, Dt);
    EXPECT_THAT(Loaded(), ::testing::ElementsAre("Main", "A"));
    EXPECT_EQ(journal_.front(), "SceneLoader - Only main scene is active, loading the default scene composition");
    EXPECT_EQ(journal_.back(), "init");
}

// The second registration holds an empty handle; had it replaced the first, the lookup would give
// null. Envelope is created before the frames are stepped, so it can subscribe before the loader
// raises OnInit. After Unregister the lookup returns an empty handle and does not throw.
TEST_F(SceneLoaderTest, TheSamplesHearTheLoaderThroughTheLocatorWhoseFirstRegistrationWins) {
    Proto::ServiceLocator& locator = Proto::ServiceLocator::Instance();
    locator.Register(Engine::Ref<SceneLoader>(loader_));
    locator.Register(Engine::Ref<SceneLoader>());
    EXPECT_EQ(locator.GetService<Engine::Ref<SceneLoader>>().Get(), loader_);
    Engine::GameObject::Create("Envelope").AddComponent<Proto::Envelope>();
    Engine::SceneManager::LoadScene("A", Engine::LoadSceneMode::Additive);
    Engine::StepFrames(2, Dt);
    EXPECT_THAT(journal_, ::testing::Contains("Envelope - OnInit"));
    locator.Unregister<Engine::Ref<SceneLoader>>();
    EXPECT_FALSE(locator.GetService<Engine::Ref<SceneLoader>>());
}

}  // namespace

#include "Proto/SampleAssets.hpp"

namespace {

// Runs without the fixture, so it resets the engine itself at both ends. Only the callback logs a
// line; the click adds none.
TEST(Samples, TheAttributeExampleCarriesItsDescriptorsAndActions) {
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(false);
    std::vector<std::string> lines;
    const Engine::Debug::MessageHandler onLog = [&lines](const std::string& condition, const std::string&, Engine::LogType) {
        lines.push_back(condition);
    };
    Engine::Debug::logMessageReceived.Add(onLog);
    Engine::GameObject& object = Engine::GameObject::Create("Example");
    auto& example = object.AddComponent<Proto::BehaviourWithMirel>();
    example.MyCallback(3);
    example.OnButtonClicked();
    // Detached while lines is still in scope, since the handler writes to it by reference.
    Engine::Debug::logMessageReceived.Remove(onLog);
    EXPECT_EQ(example.value, 45);
    EXPECT_THAT(lines, ::testing::ElementsAre("The callback has been called with index: 3"));
    const auto fields = Proto::BehaviourWithMirel::Fields();
    std::shared_ptr<const Mirel::SliderAttribute> slider;
    // Fields are picked by position, so reordering Fields() breaks these checks. The ASSERT
    // protects the dereference of slider below.
    ASSERT_TRUE(Mirel::Utils::FieldInfoExtensions::TryGetAttribute(fields[3], slider));
    EXPECT_EQ(slider->Maximum, 100.0f);
    EXPECT_EQ(Mirel::Utils::FieldInfoExtensions::GetFieldType(fields[4]), typeid(std::string));
    EXPECT_TRUE(Proto::DisplaySettings{}.FullScreenIsOff());
    Engine::Reset();
}

}  // namespace
