/*
 * Covers the engine's static services: logging, scene loading, random numbers, resources,
 * addressed assets, clipboard and system information. Each test sets a service up through its own
 * static calls and reads the result back. Where work finishes later, as with worker log lines or
 * asynchronous loads, the test checks the state before and after stepping frames or completing the
 * work by hand.
 */
#include <gmock/gmock.h>

#include <Runtime/Log.hpp>

#include <fstream>
#include <mutex>
#include <thread>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;

namespace {

class LogAndServicesTest : public EngineFixture {};

TEST_F(LogAndServicesTest, LogLinesReachListenersWithTheirTypeAndHonourTheSwitch) {
    Debug::Log("hello");
    Debug::LogWarning("careful");
    // Lines logged through the Runtime layer must reach the same listeners as those from Debug.
    Runtime::Log(Runtime::LogLevel::Error, "from the runtime");
    Debug::Logger().logEnabled = false;
    Debug::LogError("silenced");
    EXPECT_THAT(lines, ::testing::ElementsAre("Log: hello", "Warning: careful", "Error: from the runtime"));
}

TEST_F(LogAndServicesTest, LinesFromAnotherThreadReachTheMainThreadEventOnTheNextFrame) {
    std::vector<std::string> threaded;
    std::mutex mutex;
    // This event fires on the thread that logs, so the list needs a lock; the main-thread event
    // instead holds the line back until a frame is stepped.
    Debug::logMessageReceivedThreaded.Add([&](const std::string& c, const std::string&, LogType) {
        const std::lock_guard lock(mutex);
        threaded.push_back(c);
    });
    // Joined before threaded is read, so the worker has finished writing to it.
    std::thread([] { Debug::Log("worker line"); }).join();
    EXPECT_THAT(threaded, ::testing::ElementsAre("worker line"));
    EXPECT_TRUE(lines.empty());
    StepFrames(1, 0.01f);
    EXPECT_THAT(lines, ::testing::ElementsAre("Log: worker line"));
}

TEST_F(LogAndServicesTest, AsyncSceneLoadIsAwaitableAsATask) {
    SceneManager::RegisterScene("S", [](Scene&) {});
    const Runtime::Task<void> task = SceneManager::LoadSceneAsync("S")->AsTask();
    EXPECT_FALSE(task.IsCompleted());
    StepFrames(2, 0.01f);
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(LogAndServicesTest, RandomIsRepeatableAndRangesHoldTheirBounds) {
    Random::InitState(42);
    const float first = Random::value();
    Random::InitState(42);
    EXPECT_EQ(Random::value(), first);
    for (int i = 0; i < 1000; ++i) {
        const int n = Random::Range(0, 3);
        // The integer range leaves out its upper bound, while the float range below may return it.
        EXPECT_TRUE(n >= 0 && n < 3);
        const float f = Random::Range(-1.0f, 1.0f);
        EXPECT_TRUE(f >= -1.0f && f <= 1.0f);
        // The extra 0.0001 allows for rounding in the length.
        EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.0001f);
    }
    // An empty integer range gives back its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(LogAndServicesTest, ResourcesComeFromTheRegistryAndFromAssetFilesButNeverOutsideThem) {
    Resources::Register<TextAsset>("greeting", std::make_shared<TextAsset>("greeting", "hi"));
    EXPECT_EQ(Resources::Load<TextAsset>("greeting")->text(), "hi");
    const auto assets = dataDir / "assets";
    std::filesystem::create_directories(assets / "config");
    std::ofstream(assets / "config" / "tuning.json") << "{\"speed\": 2}";
    // Placed one level above the assets folder, where "../secret" would find it if a name could
    // lead out of that folder.
    std::ofstream(dataDir / "secret.txt") << "no";
    Application::SetStreamingAssetsPathForTests(assets.string());
    // The name is given without its extension; the file found is tuning.json.
    EXPECT_EQ(Resources::Load<TextAsset>("config/tuning")->text(), "{\"speed\": 2}");
    EXPECT_EQ(Resources::Load<TextAsset>("../secret"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("missing"), nullptr);
    Application::SetStreamingAssetsPathForTests(std::nullopt);
}

TEST_F(LogAndServicesTest, AddressedLoadsCompleteWhenTheTestSaysSo) {
    Assets::SetManualCompletion(true);
    Templates::Register("Tile", [](GameObject&) {});
    Resources::Register<TextAsset>("text", std::make_shared<TextAsset>("text", "t"));
    const auto asset = Assets::LoadAssetAsync<TextAsset>("text");
    const auto missing = Assets::LoadAssetAsync<TextAsset>("none");
    const auto instance = Assets::InstantiateAsync("Tile");
    // With manual completion on, stepping frames must not finish the loads.
    StepFrames(2, 0.01f);
    EXPECT_FALSE(asset->isDone());
    // The load that cannot be found is pending too, which makes 3; completing it sets its status
    // to Failed.
    EXPECT_EQ(Assets::CompletePending(), 3u);
    EXPECT_EQ(asset->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(asset->Result()->text(), "t");
    EXPECT_EQ(missing->Status(), AsyncOperationStatus::Failed);
    ASSERT_TRUE(instance->Result());
    EXPECT_TRUE(Assets::ReleaseInstance(instance->Result().Get()));
    // Releasing destroys the instance, so the handle kept in the result reads absent.
    EXPECT_FALSE(instance->Result());
}

TEST_F(LogAndServicesTest, ClipboardAndSystemInfoCanBeReplaced) {
    Clipboard::SetSystemCopyBuffer("copied");
    EXPECT_EQ(Clipboard::systemCopyBuffer(), "copied");
    EXPECT_GE(SystemInfo::processorCount(), 1);
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
    SystemInfoValues fake;
    // Just one field is set; the override takes the whole struct, so the others go in with their
    // defaults.
    fake.deviceModel = "Test Phone";
    SystemInfo::Override(fake);
    EXPECT_EQ(SystemInfo::deviceModel(), "Test Phone");
}

}  // namespace
