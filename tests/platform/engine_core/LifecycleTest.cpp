/*
 * Pins down the order and the frame in which the engine calls behaviours, and what destroying,
 * disabling or deactivating them does to callbacks, handles and lookups. Most tests build a few
 * objects, step frames with a chosen length and compare the whole Journal, so an extra, missing or
 * late callback fails them. Objects made before the first step are stamped with frame 0. Frame
 * lengths matter: a FixedUpdate appears once 0.02 s has built up.
 */
#include <gmock/gmock.h>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public EngineFixture {};

// Spawns a probe child object during its first Update.
class Spawner : public Probe {
public:
    void Update() override {
        // Noted before the child is made, so that s.Update stands ahead of child.Awake in the
        // journal.
        Probe::Update();
        if (!spawned) {
            spawned = true;
            GameObject::Create("child").AddComponent<Probe>();
        }
    }
    bool spawned = false;
};

TEST_F(LifecycleTest, CallbacksRunInEngineOrder) {
    Time::SetFixedDeltaTime(0.02f);
    GameObject& object = GameObject::Create("a");
    object.AddComponent<Probe>();
    StepFrames(1, 0.02f);
    // Called between frames, this only queues the object: frame 2 gives it no further updates,
    // just OnDisable and OnDestroy.
    Destroy(object);
    StepFrames(1, 0.02f);
    EXPECT_THAT(Journal(), ElementsAre("a.Awake@0", "a.OnEnable@0", "a.Start@1", "a.FixedUpdate@1", "a.Update@1",
                                       "a.LateUpdate@1", "a.OnDisable@2", "a.OnDestroy@2"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsAndUpdatesNextFrame) {
    GameObject::Create("s").AddComponent<Spawner>();
    StepFrames(2, 0.01f);  // no fixed step at 0.01 s for the first frame
    // The child wakes inside AddComponent, in the middle of frame 1, but gets no LateUpdate there.
    // In frame 2 its Start comes before the fixed step, which is due because 0.01 + 0.01 s reaches
    // 0.02 s.
    EXPECT_THAT(Journal(), ElementsAre("s.Awake@0", "s.OnEnable@0", "s.Start@1", "s.Update@1", "child.Awake@1",
                                       "child.OnEnable@1", "s.LateUpdate@1", "child.Start@2", "s.FixedUpdate@2",
                                       "child.FixedUpdate@2", "s.Update@2", "child.Update@2", "s.LateUpdate@2",
                                       "child.LateUpdate@2"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnActivation) {
    GameObject& object = GameObject::Create("a");
    object.SetActive(false);
    // Adding to an inactive object holds back even Awake; SetActive(true) then runs Awake and
    // OnEnable before it returns.
    object.AddComponent<Probe>();
    EXPECT_TRUE(Journal().empty());
    object.SetActive(true);
    EXPECT_THAT(Journal(), ElementsAre("a.Awake@0", "a.OnEnable@0"));
    object.SetActive(false);
    EXPECT_EQ(Journal().back(), "a.OnDisable@0");
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndStartsWhenEnabled) {
    Probe& probe = GameObject::Create("a").AddComponent<Probe>();
    probe.SetEnabled(false);
    StepFrames(1, 0.01f);
    EXPECT_THAT(Journal(), ElementsAre("a.Awake@0", "a.OnEnable@0", "a.OnDisable@0"));
    probe.SetEnabled(true);
    // The shorter frame keeps the total at 0.015 s, below one fixed step, so no FixedUpdate gets
    // into the expected list.
    StepFrames(1, 0.005f);
    EXPECT_THAT(Journal(), ElementsAre("a.Awake@0", "a.OnEnable@0", "a.OnDisable@0", "a.OnEnable@1", "a.Start@2",
                                       "a.Update@2", "a.LateUpdate@2"));
}

TEST_F(LifecycleTest, DestroyedHandleReadsAbsentAtOnceAndMemoryGoesAtFrameEnd) {
    GameObject& object = GameObject::Create("a");
    Probe& probe = object.AddComponent<Probe>();
    Ref<GameObject> handle(object);
    Ref<Probe> probeHandle(probe);
    // Handles turn absent in this call, while the callbacks and the release of memory wait for the
    // end of the next stepped frame.
    Destroy(object);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_THROW((void)handle->name(), Runtime::NullReferenceException);
    // Still reachable within the frame; no OnDestroy yet.
    EXPECT_EQ(Journal().back(), "a.OnEnable@0");
    StepFrames(1, 0.01f);
    EXPECT_EQ(Journal().back(), "a.OnDestroy@1");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0u);
}

// A destroyed object's handle slot goes back to the table at frame end and the next object
// takes it; the old handle must stay absent (the generation tells the two apart).
TEST_F(LifecycleTest, HandleToADestroyedObjectStaysAbsentWhenItsSlotIsReused) {
    GameObject& old = GameObject::Create("old");
    const Ref<GameObject> stale(old);
    const std::uint32_t slot = stale.Slot();
    Destroy(old);
    StepFrames(1, 0.01f);
    // The slot may go to a new object or to its transform.
    Object* reuser = nullptr;
    // A new object brings its transform, and each has a slot, so both are compared. The limit of
    // 16 makes the test fail rather than loop forever if the slot never comes back.
    for (int i = 0; i < 16 && reuser == nullptr; ++i) {
        GameObject& fresh = GameObject::Create("fresh");
        if (fresh.HandleSlot() == slot) {
            reuser = &fresh;
        } else if (fresh.transform().HandleSlot() == slot) {
            reuser = &fresh.transform();
        }
    }
    ASSERT_NE(reuser, nullptr) << "the freed slot was not reused";
    // Typed as Object because the slot may now belong to a game object or to a transform.
    const Ref<Object> current(*reuser);
    EXPECT_TRUE(current);
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_NE(stale, current);
    EXPECT_THROW((void)stale->name(), Runtime::NullReferenceException);
}

// Destroys the other object (and itself) while the update loop runs.
class Destroyer : public Probe {
public:
    void Update() override {
        Probe::Update();
        // The victim must be set before the first frame is stepped. It is queued ahead of the
        // killer, so it is also torn down first.
        Destroy(victim);
        Destroy(gameObject());
    }
    GameObject* victim = nullptr;
};

TEST_F(LifecycleTest, DestroyDuringUpdateSkipsTheDestroyedObjects) {
    Destroyer& killer = GameObject::Create("killer").AddComponent<Destroyer>();
    GameObject& victim = GameObject::Create("victim");
    victim.AddComponent<Probe>();
    killer.victim = &victim;
    // The victim was created later, so its Update would have followed the killer's in frame 1; it
    // is skipped, as is LateUpdate for both. The second frame shows that nothing more is called.
    StepFrames(2, 0.01f);
    EXPECT_THAT(Journal(), ElementsAre("killer.Awake@0", "killer.OnEnable@0", "victim.Awake@0", "victim.OnEnable@0",
                                       "killer.Start@1", "victim.Start@1", "killer.Update@1", "victim.OnDisable@1",
                                       "victim.OnDestroy@1", "killer.OnDisable@1", "killer.OnDestroy@1"));
}

TEST_F(LifecycleTest, DestroyImmediateTearsDownBeforeReturning) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent.transform());
    child.AddComponent<Probe>();
    // No frame is stepped, so the stamps of 0 show that the child was torn down inside this call,
    // along with the parent it hangs from.
    DestroyImmediate(parent);
    EXPECT_THAT(Journal(), ElementsAre("c.Awake@0", "c.OnEnable@0", "c.OnDisable@0", "c.OnDestroy@0"));
    EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

TEST_F(LifecycleTest, AComponentQueuedForDestroyGoesWithItsObjectDestroyedAtOnce) {
    GameObject& object = GameObject::Create("o");
    Probe& probe = object.AddComponent<Probe>();
    Destroy(probe);
    DestroyImmediate(object);
    StepFrames(1, 0.01f);  // the frame's flush must not reach the freed component
    // One OnDisable and one OnDestroy, both at frame 0: the entry still queued for the probe does
    // not tear it down a second time.
    EXPECT_THAT(Journal(), ElementsAre("o.Awake@0", "o.OnEnable@0", "o.OnDisable@0", "o.OnDestroy@0"));
}

// On destroy, destroys `other` at once.
class ImmediateKiller : public Probe {
public:
    void OnDestroy() override {
        Probe::OnDestroy();
        // Dereferenced without a check, so other must be set before this object is destroyed.
        DestroyImmediate(*other);
    }
    GameObject* other = nullptr;
};

TEST_F(LifecycleTest, AnOnDestroyThatFreesALaterEntryOfTheSameFlushIsSkippedThere) {
    GameObject& first = GameObject::Create("first");
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Probe>();
    first.AddComponent<ImmediateKiller>().other = &parent;
    Journal().clear();
    // The flush takes first, then child. While first is torn down, its OnDestroy destroys parent
    // at once and child with it, so the entry for child is stale when the flush gets there. The
    // child's callbacks must therefore appear once.
    Destroy(first);
    Destroy(child);
    StepFrames(1, 0.01f);
    EXPECT_THAT(Journal(), ElementsAre("first.OnDisable@1", "first.OnDestroy@1", "child.OnDisable@1",
                                       "child.OnDestroy@1"));
    EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
}

class Thrower : public Behaviour {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, TransformIsNeverDestroyedOnItsOwn) {
    GameObject& object = GameObject::Create("t");
    Destroy(object.transform());
    DestroyImmediate(object.transform());
    StepFrames(1, 0.01f);
    EXPECT_TRUE(object.transform().IsAlive());
    const std::string refused =
        "Error: Destroying the transform component is not permitted; destroy the object instead.";
    // One refusal from each of the two calls, and no other log line.
    EXPECT_THAT(lines, ElementsAre(refused, refused));
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedWithTheObjectAndTheFrameGoesOn) {
    // Created first so that its exception comes before the good object's Update; the good one must
    // still get through to LateUpdate.
    GameObject::Create("bad").AddComponent<Thrower>();
    GameObject::Create("good").AddComponent<Probe>();
    StepFrames(1, 0.01f);
    EXPECT_TRUE(Logged("Exception: boom (in Update of 'bad')"));
    EXPECT_EQ(Journal().back(), "good.LateUpdate@1");
}

class Base : public Behaviour {};
class Derived : public Base {};

TEST_F(LifecycleTest, LookupsFindDerivedTypesAndRespectInactive) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& grandchild = GameObject::Create("grandchild", &child.transform());
    Derived& derived = grandchild.AddComponent<Derived>();
    EXPECT_EQ(root.GetComponentInChildren<Base>(), &derived);
    // The search upwards starts at the component's own object, so it finds grandchild's transform
    // and not child's.
    EXPECT_EQ(derived.GetComponentInParent<Transform>(), &grandchild.transform());
    // The search downwards also counts the object it starts from: root, child and grandchild make
    // 3.
    EXPECT_EQ(root.GetComponentsInChildren<Transform>().size(), 3u);
    // Deactivating the middle object hides the grandchild below it too, unless the lookup is told
    // to include inactive objects.
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Base>(true), &derived);
    EXPECT_EQ(FindObjectOfType<Derived>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Derived>(true), &derived);
    // The path is relative to root and is followed even though child is inactive.
    EXPECT_EQ(root.transform().Find("child/grandchild"), &grandchild.transform());
}

TEST_F(LifecycleTest, QuitRunsOnApplicationQuitAndEndsStepping) {
    class Quitter : public Probe {
    public:
        void OnApplicationQuit() override { Note("Quit"); }
    };
    GameObject::Create("q").AddComponent<Quitter>();
    StepFrames(2, 0.01f);
    // Requested after frame 2, the quit is carried out in the next stepped frame: StepFrames runs
    // 1 of the 5 frames asked for, and OnApplicationQuit is stamped 3. The exit code is also 3,
    // but has nothing to do with the frame number.
    Application::Quit(3);
    EXPECT_EQ(StepFrames(5, 0.01f), 1);
    EXPECT_EQ(Journal().back(), "q.Quit@3");
    EXPECT_EQ(Application::exitCode(), 3);
    EXPECT_FALSE(Application::isPlaying());
}

TEST_F(LifecycleTest, FocusAndPauseReachOnlyRunningBehaviours) {
    class Listener : public Probe {
    public:
        void OnApplicationFocus(const bool hasFocus) override { Note(hasFocus ? "Focus" : "Blur"); }
        void OnApplicationPause(const bool paused) override { Note(paused ? "Pause" : "Resume"); }
    };
    GameObject::Create("on").AddComponent<Listener>();
    GameObject::Create("off").AddComponent<Listener>().SetEnabled(false);
    StepFrames(1, 0.01f);
    // Drops the start-up callbacks, which the disabled listener's object also produced, so that
    // just the notifications are compared. They are delivered inside the Notify calls, hence the
    // stamp of frame 1.
    Journal().clear();
    Application::NotifyFocusChanged(false);
    Application::NotifyPauseChanged(true);
    EXPECT_THAT(Journal(), ElementsAre("on.Blur@1", "on.Pause@1"));
}

}  // namespace
