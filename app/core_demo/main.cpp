// Headless demo of the engine core: a scene built from a template, 300 frames, and a
// log that shows the callback order, a timed routine, destruction and persistence.
#include <Engine/Engine.hpp>

#include <fmt/format.h>

namespace {

using namespace Engine;

// Logs each of its callbacks once (Update only on its first two frames).
class Announcer : public Behaviour {
public:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override {
        Say("Start");
        StartCoroutine(WaitHalfASecond());
    }
    void Update() override {
        // The counter rises on every call but only the values 0 and 1 pass the test, so the log
        // shows two updates and then stays quiet.
        if (updates++ < 2) {
            Say("Update");
        }
    }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }

private:
    void Say(const char* callback) {
        Debug::Log(fmt::format("frame {:3}  {}.{}", Time::frameCount(), name(), callback));
    }

    // `started` lives in the coroutine's own frame and survives the co_yield, which is why the
    // elapsed time can be worked out after resuming. At main's step of 0.02 s, half a second is 25
    // frames.
    Routine WaitHalfASecond() {
        const float started = Time::time();
        Debug::Log(fmt::format("frame {:3}  routine waits 0.5 s of game time (time {:.2f})", Time::frameCount(),
                               started));
        co_yield WaitForSeconds{0.5f};
        Debug::Log(fmt::format("frame {:3}  routine resumed at time {:.2f} ({:.2f} s later)", Time::frameCount(),
                               Time::time(), Time::time() - started));
    }

    int updates = 0;
};

// Destroys an object at frame 100 and checks its handle in the same frame.
class Reaper : public Behaviour {
public:
    // A handle and not a plain pointer, so it can still be tested after the object it refers to
    // has been destroyed.
    Ref<GameObject> victim;
    void Update() override {
        // Comparing for equality makes this run in one frame only, and testing the handle skips it
        // if the tile is already gone.
        if (Time::frameCount() == 100 && victim) {
            Destroy(victim.Get());
            Debug::Log(fmt::format("frame {:3}  destroyed the tile; its handle reads {} in the same frame",
                                   Time::frameCount(), victim ? "present" : "absent"));
        }
        if (Time::frameCount() == 200) {
            Debug::Log(fmt::format("frame {:3}  loading scene 'Second' (single)", Time::frameCount()));
            SceneManager::LoadScene("Second");
        }
    }
};

}  // namespace

int main() {
    Debug::logMessageReceived.Add([](const std::string&, const std::string&, LogType) {});
    // The scene "First" instantiates "Tile" by name, so the template is registered before that
    // scene is loaded.
    Templates::Register("Tile", [](GameObject& root) {
        root.AddComponent<Announcer>();
        GameObject::Create("Face", &root.transform());
    });
    SceneManager::RegisterScene("First", [](Scene&) {
        GameObject& tile = Instantiate("Tile", Vector3(0, 0, 0), Math::Identity());
        GameObject& keeper = GameObject::Create("Keeper");
        // Loading "Second" at frame 200 replaces the scene that made the keeper. Marking it
        // persistent is what lets it, and the Reaper on it, outlive that load.
        DontDestroyOnLoad(keeper);
        keeper.AddComponent<Reaper>().victim = tile;
    });
    SceneManager::RegisterScene("Second", [](Scene&) { GameObject::Create("SecondRoot"); });

    SceneManager::LoadScene("First");
    // 300 frames cover both of the Reaper's actions, at frames 100 and 200, and leave 100 more in
    // the second scene.
    StepFrames(300, 1.0f / 50.0f);

    const GameObject* const keeper = GameObject::Find("Keeper");
    // The keeper may be null here, so the persistence test checks the pointer before using it.
    Debug::Log(fmt::format("after 300 frames: active scene '{}', Keeper {} (persistent: {})",
                           SceneManager::GetActiveScene().name(), keeper != nullptr ? "survived" : "is gone",
                           keeper != nullptr && keeper->isPersistent() ? "yes" : "no"));
    Application::Quit();
    StepFrames(1, 1.0f / 50.0f);
    return 0;
}
