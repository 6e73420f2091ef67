// The asset loader queue and its requests: one request served at a time, starts on
// consecutive steps, completions inside enqueue, tombstoned scenes, failed loads.
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Resources.hpp>
#include <Engine/SceneManager.hpp>
#include <Engine/Templates.hpp>
#include <Engine/Time.hpp>
#include <Vesk/Stageflow/Core/AssetRequest.hpp>
#include <Vesk/Stageflow/Core/StateAssetLoader.hpp>
#include <Vesk/Stageflow/Logic/StateLogicBehaviour.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using ::testing::ElementsAre;

namespace {

// The step length passed to StepFrames. The assertions depend on the number of steps and not on
// elapsed time.
constexpr float kDt = 1.0f / 60.0f;

// A request whose engine work the test finishes by hand; notes the frame it started in.
class ManualRequest : public AssetRequest {
public:
    explicit ManualRequest(std::string name) : AssetRequest(RequestType::Load), name_(std::move(name)) {}
    // Leaves the request in progress, so it occupies the queue until the test calls Finish. The
    // frame number in the journal shows when the queue started it.
    void DoRequest() override {
        Journal().push_back(name_ + ".start@" + std::to_string(Engine::Time::frameCount()));
        Status = RequestStatus::InProgress;
    }
    // Changes just the status and notifies nobody; the queue finds out on a later step.
    void Finish() { Status = RequestStatus::Done; }

private:
    // Empty because the tests follow this request through its status and the journal, not through
    // a completion event.
    void RaiseComplete() override {}
    std::string name_;
};

// Gives the "Level" scene a logic component, which a scene load is expected to find and store in
// LoadedLogic.
class SceneLogic : public StateLogicBehaviour {};

class AssetQueueTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Engine::SceneManager::RegisterScene("Main", [](Engine::Scene&) { Engine::GameObject::Create("Camera"); });
        // Two root objects, one of them with logic, so a test can see that both are moved under
        // the request's root.
        Engine::SceneManager::RegisterScene("Level", [](Engine::Scene&) {
            Engine::GameObject::Create("Board").AddComponent<SceneLogic>();
            Engine::GameObject::Create("Lights");
        });
        // Makes "Main" the active scene before each test, which the scene load test later expects
        // to find restored.
        Engine::SceneManager::LoadScene("Main");
    }
};

TEST_F(AssetQueueTest, TwoRequestsEnqueuedWhileIdleStartOnConsecutiveSteps) {
    StateAssetLoader& queue = StateAssetLoader::Instance();
    auto first = std::make_shared<ManualRequest>("first");
    auto second = std::make_shared<ManualRequest>("second");
    Engine::StepFrames(1, kDt);
    const int enqueuedAt = Engine::Time::frameCount();
    // The idle queue starts this request inside the call, so its journal entry carries the current
    // frame.
    queue.EnqueueRequest(first);
    queue.EnqueueRequest(second);
    // Finished before any step is taken, so the very next step can release it.
    first->Finish();
    Engine::StepFrames(1, kDt);  // releases the finished first request
    // Releasing and starting do not share a step. With the enqueue at frame N, the first starts at
    // N, the slot is empty after N+1 and the second starts at N+2.
    EXPECT_EQ(queue.CurrentRequest(), nullptr);
    Engine::StepFrames(1, kDt);  // starts the second
    EXPECT_THAT(Journal(), ElementsAre("first.start@" + std::to_string(enqueuedAt),
                                       "second.start@" + std::to_string(enqueuedAt + 2)));
    EXPECT_EQ(queue.CurrentRequest(), second);
}

TEST_F(AssetQueueTest, ATemplateUnloadOnAnIdleQueueCompletesInsideEnqueue) {
    Engine::Templates::Register("Door", [](Engine::GameObject&) {});
    auto load = std::make_shared<AddressedTemplateAssetRequest>("Door", Engine::Ref<Engine::Transform>());
    StateAssetLoader::Instance().EnqueueRequest(load);
    Engine::StepFrames(2, kDt);
    ASSERT_EQ(load->Status, AssetRequest::RequestStatus::Done);
    ASSERT_TRUE(load->TemplateInstance);
    // Lets the queue release the finished load. Otherwise the unload would have to wait for the
    // slot and could not complete inside EnqueueRequest.
    Engine::StepFrames(1, kDt);

    auto unload = std::make_shared<AddressedTemplateAssetRequest>(load->TemplateInstance);
    std::vector<AssetRequest::RequestStatus> seen;
    // Subscribed before the enqueue, because the event is raised during that call and a later
    // handler would miss it.
    unload->OnComplete += [&seen](AddressedTemplateAssetRequest& request) { seen.push_back(request.Status); };
    StateAssetLoader::Instance().EnqueueRequest(unload);
    // Checked without stepping a frame, which proves that the unload completed synchronously and
    // raised its event once.
    EXPECT_THAT(seen, ElementsAre(AssetRequest::RequestStatus::Done));
    // The load request's own handle goes empty too, although another request destroyed the
    // instance.
    EXPECT_FALSE(load->TemplateInstance);
}

TEST_F(AssetQueueTest, ASceneLoadParentsTheSceneUnderOneHiddenRootAndRestoresTheActiveScene) {
    const Engine::Scene main = Engine::SceneManager::GetActiveScene();
    auto request = std::make_shared<SceneAssetRequest>("Level", AssetRequest::RequestType::Load);
    int completions = 0;
    request->OnComplete += [&completions](SceneAssetRequest&) { ++completions; };
    StateAssetLoader::Instance().EnqueueRequest(request);
    Engine::StepFrames(4, kDt);

    ASSERT_EQ(request->Status, AssetRequest::RequestStatus::Done);
    EXPECT_EQ(completions, 1);
    // Loading must not leave the new scene active, or objects created afterwards would land in it.
    EXPECT_EQ(Engine::SceneManager::GetActiveScene(), main);
    ASSERT_TRUE(request->SceneRoot);
    EXPECT_EQ(request->SceneRoot->name(), "Level");
    EXPECT_FALSE(request->SceneRoot->activeSelf());
    // "Board" and "Lights" are now children of the inactive root, which is why the scene below
    // reports one root object instead of two.
    EXPECT_EQ(request->SceneRoot->transform().childCount(), 2u);
    ASSERT_TRUE(request->LoadedLogic);
    EXPECT_EQ(request->Scene.rootCount(), 1u);
}

TEST_F(AssetQueueTest, ATombstonedAddressedSceneLoadAdoptsNothingUnloadsAgainAndCompletesTwice) {
    auto request = std::make_shared<AddressedSceneAssetRequest>("Level");
    std::vector<std::string> seen;
    request->OnComplete += [&seen](AddressedSceneAssetRequest& completed) {
        seen.push_back(std::string(Runtime::EnumName(completed.Type)) + "/" + Runtime::EnumName(completed.Status));
    };
    StateAssetLoader::Instance().EnqueueRequest(request);
    // Marked after the load has begun. The load still runs to its end, and the request then turns
    // itself into an unload.
    request->TombStone();
    Engine::StepFrames(6, kDt);

    // The first event comes when the load ends, with the type already switched to Unload; the
    // second comes when the unload is done. A handler therefore has to look at the status and not
    // assume a single call.
    EXPECT_THAT(seen, ElementsAre("Unload/InProgress", "Unload/Done"));
    EXPECT_FALSE(request->LoadedLogic);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("Level").IsValid());
    EXPECT_EQ(Engine::GameObject::Find("Board"), nullptr);
}

// Each failed engine operation logs its line, still ends the request (Done, Failed) and
// the queue goes on to the next request.
struct FailureCase {
    const char* name;
    // A factory, so the request is created inside the test, after the fixture has set up the
    // engine.
    std::function<std::shared_ptr<AssetRequest>()> make;
    // Holds the line without its "Error: " prefix, which the test adds.
    const char* message;
    friend void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }
};

// AssetQueueTest is a plain fixture, so the parameter comes in through WithParamInterface while
// the scene setup is inherited.
class AssetQueueFailureTest : public AssetQueueTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AssetQueueFailureTest, AFailedLoadEndsItsRequestAndTheQueueMovesOn) {
    const std::shared_ptr<AssetRequest> failing = GetParam().make();
    auto next = std::make_shared<ManualRequest>("next");
    StateAssetLoader& queue = StateAssetLoader::Instance();
    queue.EnqueueRequest(failing);
    // Queued behind the failing request, it can become current only if the failure frees the slot.
    queue.EnqueueRequest(next);
    Engine::StepFrames(6, kDt);

    // Done means ended, not succeeded; Failed() is what separates the two.
    EXPECT_EQ(failing->Status, AssetRequest::RequestStatus::Done);
    EXPECT_TRUE(failing->Failed());
    EXPECT_TRUE(Logged(std::string("Error: ") + GetParam().message));
    // Nobody calls Finish on this request, so once started it stays current and the check does not
    // depend on the exact step.
    EXPECT_EQ(queue.CurrentRequest(), next);
}

// No test registers the name "Nowhere", so each kind of load fails in its own way and logs its own
// message.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AssetQueueFailureTest,
    ::testing::Values(
        FailureCase{"Scene",
                    [] { return std::make_shared<SceneAssetRequest>("Nowhere", AssetRequest::RequestType::Load); },
                    "Failed to load scene"},
        FailureCase{"AddressedScene", [] { return std::make_shared<AddressedSceneAssetRequest>("Nowhere"); },
                    "Failed to load addressed scene"},
        FailureCase{"AddressedTemplate",
                    [] {
                        return std::make_shared<AddressedTemplateAssetRequest>("Nowhere",
                                                                               Engine::Ref<Engine::Transform>());
                    },
                    "Failed to load addressed template"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(AssetQueueTest, ADestroyedQueueObjectIsReplacedOnTheNextInstance) {
    StateAssetLoader& first = StateAssetLoader::Instance();
    EXPECT_EQ(first.gameObject().name(), "StateAssetLoader");
    // The reference called first must not be used once the next step has run, as the component
    // goes with its object.
    Engine::Object::Destroy(first.gameObject());
    Engine::StepFrames(1, kDt);
    StateAssetLoader& second = StateAssetLoader::Instance();
    EXPECT_TRUE(second.IsAlive());
    // Comparing addresses shows that the object found by name is the replacement and not a
    // leftover of the destroyed one.
    EXPECT_EQ(Engine::GameObject::Find("StateAssetLoader"), &second.gameObject());
}

}  // namespace
