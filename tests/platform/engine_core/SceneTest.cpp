/*
 * Tests how scenes are loaded, swapped and unloaded. The fixture registers two builders, "Menu"
 * and "Level", and each test drives them through SceneManager, either at once with LoadScene or
 * over several frames with an async operation that StepFrames moves along. Probe components write
 * their callbacks to a shared journal, which lets a test check the order of waking and teardown as
 * well as the final state.
 */
#include <gmock/gmock.h>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;
using ::testing::ElementsAre;

namespace {

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A builder runs when its scene is loaded, not here. The names given to the roots come
        // back in journal entries such as levelRoot.Awake@2.
        SceneManager::RegisterScene("Menu", [](Scene&) { GameObject::Create("menuRoot").AddComponent<Probe>(); });
        SceneManager::RegisterScene("Level", [](Scene&) { GameObject::Create("levelRoot").AddComponent<Probe>(); });
    }
};

TEST_F(SceneTest, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("Menu");
    GameObject& keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    Ref<GameObject> menuRoot(GameObject::Find("menuRoot"));
    SceneManager::LoadScene("Level");
    // No frame has been stepped since the load, so a single load must already have ended the old
    // scene's objects by the time it returns.
    EXPECT_FALSE(menuRoot);
    EXPECT_TRUE(Ref<GameObject>(keeper));
    EXPECT_TRUE(keeper.isPersistent());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
    // The persistent keeper outlives its scene without adding to the count.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    StepFrames(1, 0.01f);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
    SceneManager::LoadScene("Menu");
    // The returned handle is the way to the new scene here, since the active scene is still Menu.
    const Scene level = SceneManager::LoadScene("Level", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    ASSERT_EQ(level.GetRootGameObjects().size(), 1u);
    EXPECT_EQ(level.GetRootGameObjects()[0]->name(), "levelRoot");
}

TEST_F(SceneTest, AsyncLoadCompletesInOrderOnALaterFrame) {
    SceneManager::LoadScene("Menu");
    std::vector<std::string> order;
    SceneManager::sceneLoaded.Add([&](Scene scene, LoadSceneMode) { order.push_back("sceneLoaded " + scene.name()); });
    const auto operation = SceneManager::LoadSceneAsync("Level");
    operation->AddCompleted([&](AsyncOperation& op) {
        order.push_back("completed " + std::to_string(Time::frameCount()) + " done=" + std::to_string(op.isDone()));
    });
    EXPECT_FALSE(operation->isDone());
    StepFrames(1, 0.01f);
    // The load takes two frames: the first stops at 0.9 with the operation still open, the second
    // brings the scene in and finishes it.
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    // Drops what menuRoot logged up to frame 1, so the journal below holds frame 2 alone.
    Journal().clear();
    StepFrames(1, 0.01f);
    EXPECT_TRUE(operation->isDone());
    EXPECT_THAT(order, ElementsAre("sceneLoaded Level", "completed 2 done=1"));
    // The new scene's objects woke before completion; the old ones were torn down at frame end.
    EXPECT_THAT(Journal(), ElementsAre("levelRoot.Awake@2", "levelRoot.OnEnable@2", "levelRoot.Start@2",
                                       "levelRoot.FixedUpdate@2", "levelRoot.Update@2", "levelRoot.LateUpdate@2", "menuRoot.OnDisable@2",
                                       "menuRoot.OnDestroy@2"));
    // A handler added after completion runs at once.
    bool late = false;
    operation->AddCompleted([&](AsyncOperation&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(SceneTest, RoutineCanYieldAnAsyncLoad) {
    SceneManager::LoadScene("Menu");
    Behaviour& host = GameObject::Create("host").AddComponent<Probe>();
    DontDestroyOnLoad(host);
    int resumed = -1;
    // The lambda takes the pointer as a parameter instead of capturing it. Parameters are copied
    // into the coroutine frame, while captures live in the lambda object, which is gone after this
    // statement and before the routine resumes.
    host.StartCoroutine([](int* at) -> Routine {
        co_yield SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
        *at = Time::frameCount();
    }(&resumed));
    StepFrames(4, 0.01f);
    // Four frames are stepped, but the routine must resume on frame 2, when a load begun on frame
    // 0 completes.
    EXPECT_EQ(resumed, 2);
}

TEST_F(SceneTest, UnknownSceneAndLastSceneUnloadAreRefused) {
    EXPECT_THROW(SceneManager::LoadScene("Nowhere"), Runtime::ArgumentException);
    SceneManager::LoadScene("Menu");
    // Menu is the sole loaded scene at this point, so the refusal comes back as a null operation,
    // not as an exception.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Menu"), nullptr);
    SceneManager::LoadScene("Level", LoadSceneMode::Additive);
    const auto unload = SceneManager::UnloadSceneAsync("Menu");
    ASSERT_NE(unload, nullptr);
    StepFrames(2, 0.01f);
    EXPECT_TRUE(unload->isDone());
    EXPECT_FALSE(SceneManager::GetSceneByName("Menu").IsValid());
    EXPECT_EQ(GameObject::Find("menuRoot"), nullptr);
}

}  // namespace
