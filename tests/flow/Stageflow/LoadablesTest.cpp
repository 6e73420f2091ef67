// The template and scene loadables over the real engine: instances under the loaded
// root, their logic, the queue's completions, existing data and failed loads.
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Resources.hpp>
#include <Engine/SceneManager.hpp>
#include <Engine/Templates.hpp>
#include <Vesk/Stageflow/Core/StateAssetLoader.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/Data/StateDescription.hpp>
#include <Vesk/Stageflow/Data/StateDescriptionReader.hpp>
#include <Vesk/Stageflow/Data/StateLoadableScene.hpp>
#include <Vesk/Stageflow/Data/StateLoadableTemplate.hpp>
#include <Vesk/Stageflow/Logic/StateLogicBehaviour.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using AsyncLoadState = StateLoadableDescription::AsyncLoadState;

namespace {

// Loads templates and scenes through their loadables against registered engine content, then
// checks the state, the logic found and the visibility of the result. Direct templates and
// existing data are ready when Load returns, while addressed templates and scenes need frames to
// be stepped before their state changes. Loaded content starts hidden and is shown by Activate;
// Unload may again need frames to take effect. The tests share one context, whose transform is the
// parent for new instances, and one owner state.
constexpr float kDt = 1.0f / 60.0f;

// Two distinct logic types let a test tell which of several components on an object was picked.
class DoorLogic : public StateLogicBehaviour {};
class OtherLogic : public StateLogicBehaviour {};

class LoadablesTest : public FlowFixture {
protected:
    void SetUp() override {
        // The base setup runs first; the scenes and templates registered after it are what the
        // loadables look up by name.
        FlowFixture::SetUp();
        Engine::SceneManager::RegisterScene("Main", [](Engine::Scene&) {});
        Engine::SceneManager::RegisterScene("Level", [](Engine::Scene&) {
            // The scene's logic sits on an object created by the scene itself, so a scene loadable
            // has to find it among the loaded objects.
            Engine::GameObject::Create("Board").AddComponent<DoorLogic>();
        });
        Engine::SceneManager::LoadScene("Main");
        // DoorLogic is added before OtherLogic. The tests that expect the first logic depend on
        // this order.
        Engine::Templates::Register("Door", [](Engine::GameObject& root) {
            root.AddComponent<DoorLogic>();
            root.AddComponent<OtherLogic>();
        });
        Engine::Templates::Register("Doorway", [](Engine::GameObject& root) { root.AddComponent<DoorLogic>(); });
        loaded = &Engine::GameObject::Create("Loaded");
        owner = MakeState("Owner", 1, 1);
    }

    // Builds a fresh context per test with no first argument and with the Loaded transform as the
    // place for new instances.
    StateMachineContext Context() { return StateMachineContext(nullptr, Engine::Ref<Engine::Transform>(loaded->transform())); }

    Engine::GameObject* loaded = nullptr;
    std::unique_ptr<State> owner;
};

TEST_F(LoadablesTest, ADirectTemplateAttachesItsFirstLogicAndStaysHiddenUntilActivated) {
    StateMachineContext context = Context();
    StateLoadableTemplate loadable("Door");
    std::vector<AsyncLoadState> heard;
    // The result is given twice, as the return value and through the callback, and the callback
    // must run exactly once, before Load returns.
    const AsyncLoadState result = loadable.Load(
        context, *owner, [&heard](AsyncLoadState state, const StateLogicRef&) { heard.push_back(state); }, {});

    EXPECT_EQ(result, AsyncLoadState::Loaded);
    EXPECT_EQ(heard, std::vector<AsyncLoadState>{AsyncLoadState::Loaded});
    ASSERT_TRUE(loadable.CreatedObject());
    EXPECT_EQ(loadable.CreatedObject()->name(), "Door");
    EXPECT_EQ(loadable.CreatedObject()->transform().parent(), &loaded->transform());
    // The template carries two logics and the loadable takes the one added first.
    EXPECT_EQ(loadable.Logic().Get(), loadable.CreatedObject()->GetComponent<DoorLogic>());
    // Loading and showing are separate steps, so content can be prepared before its state is
    // entered.
    EXPECT_FALSE(loadable.CreatedObject()->activeSelf());
    loadable.Activate();
    EXPECT_TRUE(loadable.CreatedObject()->activeSelf());
}

// An instance name loses "(Clone)" only when it ends with it.
class CloneNameTest : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// The suffix must be whole and at the very end. "Door(Clone)" becomes "Door" and "(Clone)" becomes
// an empty name, while "Door(Clone) 2" is kept because text follows the suffix, and "Clone"
// because it lacks the parentheses.
TEST_P(CloneNameTest, StripsOnlyATrailingCloneSuffix) {
    EXPECT_EQ(StripCloneSuffix(GetParam().first), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Names, CloneNameTest,
                         ::testing::Values(std::pair{"Door(Clone)", "Door"}, std::pair{"Doorway", "Doorway"},
                                           std::pair{"Clone", "Clone"}, std::pair{"(Clone)", ""},
                                           std::pair{"Door(Clone) 2", "Door(Clone) 2"}));

TEST_F(LoadablesTest, AnAddressedTemplateLoadsThroughTheQueueAndDropsTheCloneSuffix) {
    StateMachineContext context = Context();
    StateLoadableAddressedTemplate loadable("Door");
    // No callback is given, so the outcome has to be read from State after frames have run.
    EXPECT_EQ(loadable.Load(context, *owner, nullptr, {}), AsyncLoadState::LoadInProgress);
    Engine::StepFrames(2, kDt);

    EXPECT_EQ(loadable.State(), AsyncLoadState::Loaded);
    ASSERT_TRUE(loadable.CreatedObject());
    EXPECT_EQ(loadable.CreatedObject()->name(), "Door");
    EXPECT_TRUE(loadable.Logic());
    // The request is let go once the load is done; holding on to it would make a finished load
    // look pending.
    EXPECT_EQ(loadable.Request(), nullptr);

    loadable.Unload();
    // Unloading is also checked after two frames rather than straight after the call. By then the
    // logic reference must be empty as well.
    Engine::StepFrames(2, kDt);
    EXPECT_EQ(loadable.State(), AsyncLoadState::Unloaded);
    EXPECT_FALSE(loadable.Logic());
}

TEST_F(LoadablesTest, AFailedAddressedLoadReportsErrorSoTheStateGoesOn) {
    StateMachineContext context = Context();
    StateLoadableAddressedTemplate missingTemplate("Nowhere");
    StateLoadableAddressedScene missingScene("Nowhere");
    StateLoadableScene missingNamedScene("Nowhere");
    // Three kinds of loadable are started together with a name that was never registered. Eight
    // frames give them time to end, and each must reach Error instead of staying in
    // LoadInProgress, where its state would wait forever.
    missingTemplate.Load(context, *owner, nullptr, {});
    missingScene.Load(context, *owner, nullptr, {});
    missingNamedScene.Load(context, *owner, nullptr, {});
    Engine::StepFrames(8, kDt);

    EXPECT_EQ(missingTemplate.State(), AsyncLoadState::Error);
    EXPECT_EQ(missingScene.State(), AsyncLoadState::Error);
    EXPECT_EQ(missingNamedScene.State(), AsyncLoadState::Error);
}

TEST_F(LoadablesTest, ATemplateGivenExistingDataReportsLoadedWithItsFirstLogic) {
    StateMachineContext context = Context();
    Engine::GameObject& existing = Engine::GameObject::Create("Present");
    DoorLogic& logic = existing.AddComponent<DoorLogic>();
    StateLoadableAddressedTemplate addressed("Door");
    StateLoadableTemplate direct("Door");

    // Handing over an existing object skips creation: the same object becomes CreatedObject, and
    // its logic is used. Both template kinds return Loaded at once, even the addressed one.
    EXPECT_EQ(addressed.Load(context, *owner, nullptr, Engine::Ref<Engine::GameObject>(existing)), AsyncLoadState::Loaded);
    EXPECT_EQ(direct.Load(context, *owner, nullptr, Engine::Ref<Engine::GameObject>(existing)), AsyncLoadState::Loaded);
    EXPECT_EQ(addressed.Logic().Get(), &logic);
    EXPECT_EQ(direct.Logic().Get(), &logic);
    EXPECT_EQ(addressed.CreatedObject().Get(), &existing);
    // No request may have been queued, since there was nothing to load.
    EXPECT_EQ(StateAssetLoader::Instance().CurrentRequest(), nullptr);
}

TEST_F(LoadablesTest, ASceneLoadableAdoptsTheRootAndRestoresNothingOnDeactivate) {
    StateMachineContext context = Context();
    // The scene was registered as "Level", so the path form has to lead to the same scene. The
    // flag asks for it to become the active scene on Activate.
    StateLoadableScene loadable("Scenes/Level", true);  // the scene's path
    // Remembered before the load to show that loading alone leaves the active scene as it was.
    const Engine::Scene main = Engine::SceneManager::GetActiveScene();
    loadable.Load(context, *owner, nullptr, {});
    Engine::StepFrames(4, kDt);

    ASSERT_EQ(loadable.State(), AsyncLoadState::Loaded);
    ASSERT_TRUE(loadable.SceneRoot());
    EXPECT_FALSE(loadable.SceneRoot()->activeSelf());
    EXPECT_TRUE(loadable.Logic());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene(), main);
    loadable.Activate();
    EXPECT_TRUE(loadable.SceneRoot()->activeSelf());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Level");
    loadable.Deactivate();
    EXPECT_FALSE(loadable.SceneRoot()->activeSelf());
    // Deactivate hides the root but does not give the active scene back, so Level remains active
    // until something else changes it.
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "Level");

    loadable.Unload();
    Engine::StepFrames(4, kDt);
    EXPECT_EQ(loadable.State(), AsyncLoadState::Unloaded);
    // The state alone would not prove that the engine dropped the scene, so the handle is looked
    // up as well.
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Level").IsValid());
}

TEST_F(LoadablesTest, UnloadingAnAddressedSceneWhileItLoadsTombstonesItAndEndsUnloaded) {
    StateMachineContext context = Context();
    StateLoadableAddressedScene loadable("Level");
    loadable.Load(context, *owner, nullptr, {});
    // Called before any frame has run, so there is no valid scene handle yet. The call logs an
    // error and leaves the state at LoadInProgress; once the load comes through, it must end as
    // Unloaded, with no Level scene left behind.
    loadable.Unload();
    EXPECT_TRUE(Logged("Error: Could not unload scene because its handle is invalid"));
    EXPECT_EQ(loadable.State(), AsyncLoadState::LoadInProgress);
    Engine::StepFrames(8, kDt);

    EXPECT_EQ(loadable.State(), AsyncLoadState::Unloaded);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Level").IsValid());
}

TEST_F(LoadablesTest, ASceneLoadableWithExistingDataReportsLoadedAtOnceAndGivesLoadInProgress) {
    StateMachineContext context = Context();
    Engine::GameObject& existing = Engine::GameObject::Create("Present");
    // The logic is on a child and not on the given object itself, so the search must go below the
    // root.
    Engine::GameObject::Create("Child", &existing.transform()).AddComponent<DoorLogic>();
    StateLoadableScene loadable("Level");
    // Unlike the templates, a scene loadable returns LoadInProgress here although its state is
    // already Loaded. A caller has to read State or use the callback rather than trust the return
    // value.
    EXPECT_EQ(loadable.Load(context, *owner, nullptr, Engine::Ref<Engine::GameObject>(existing)),
              AsyncLoadState::LoadInProgress);
    EXPECT_EQ(loadable.State(), AsyncLoadState::Loaded);
    EXPECT_TRUE(loadable.Logic());
}

// Needs no fixture because the texts are built from the stored names alone, without loading. A
// scene given by path prints the whole path.
TEST(LoadableTextTest, TextFormsNameTheirTargetOrUnknown) {
    EXPECT_EQ(StateLoadableTemplate("Door").ToString(), "Loadable Template 'Door'");
    EXPECT_EQ(StateLoadableTemplate().ToString(), "Loadable Template 'unknown'");
    EXPECT_EQ(StateLoadableAddressedTemplate().ToString(), "Loadable Addressed Template 'unknown'");
    EXPECT_EQ(StateLoadableScene("Scenes/Level").ToString(), "Loadable Scene 'Scenes/Level'");
    EXPECT_EQ(StateLoadableAddressedScene("abc").ToString(), "Loadable Addressed Scene 'abc'");
}

}  // namespace

namespace {

TEST_F(LoadablesTest, DescriptionFilesNameTheTemplateAndSceneKinds) {
    // The reader requires a way to resolve references to other descriptions. These texts contain
    // none, so a resolver that gives null is enough.
    const auto resolve = [](const std::string&) { return std::shared_ptr<StateDescription>(); };
    const auto scene = StateDescriptionReader::ReadText(
        R"({"Loadable": {"kind": "Scene", "m_sceneName": "Level", "m_sceneActiveOnEnter": true}})", "Level.json",
        resolve);
    // The cast gives null both for a missing loadable and for one of another kind, so the
    // assertion after it covers both cases.
    const auto* const sceneLoadable = dynamic_cast<const StateLoadableScene*>(scene->Loadable.get());
    ASSERT_NE(sceneLoadable, nullptr);
    EXPECT_EQ(sceneLoadable->ToString(), "Loadable Scene 'Level'");
    EXPECT_TRUE(sceneLoadable->SceneActiveOnEnter());
    const auto door = StateDescriptionReader::ReadText(
        R"({"Loadable": {"kind": "AddressedTemplate", "m_templateAddress": "Door"}})", "Door.json", resolve);
    ASSERT_NE(door->Loadable, nullptr);
    EXPECT_EQ(door->Loadable->ToString(), "Loadable Addressed Template 'Door'");
    // A number where the scene name should be text is refused with a format error, not converted
    // to "3".
    EXPECT_THROW(StateDescriptionReader::ReadText(R"({"Loadable": {"kind": "Scene", "m_sceneName": 3}})", "Bad.json",
                                                  resolve),
                 Runtime::FormatException);
}

}  // namespace
