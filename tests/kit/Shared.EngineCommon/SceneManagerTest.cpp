/*
 * Drives scene loading and template copying in an engine that moves on only when a test steps its
 * frames. The fixture installs a context with a capturing log writer, registers one scene with a
 * root and one without, and subscribes to both scene events. Their handlers and the scene root
 * write into one journal, so its order is the order of the load. The later tests copy templates by
 * name or by project path and compare layers to see what the parent passed on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Resources.hpp>
#include <Engine/SceneManager.hpp>
#include <Engine/Templates.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>
#include <vector>

#include "../Shared.Common/KitLogCapture.hpp"
#include "Vesk/Shared/Common/AppContext/Context.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/EngineCommon/Implementations/EngineResourcesResourceProvider.hpp"
#include "Vesk/Shared/EngineCommon/SerializedAssetPath/AssetPath.hpp"
#include "Vesk/Shared/EngineCommon/SimpleSceneManager.hpp"

using namespace Vesk::Shared::EngineCommon;
using namespace Vesk::Shared::EngineCommon::Scenes;
namespace Common = Vesk::Shared::Common;

namespace {

constexpr float Dt = 0.02f;

// Static because the engine creates the scene root itself, which leaves no place to pass a log in.
// SetUp clears it for each test.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class LevelRoot final : public SceneRootOf<int> {
public:
    SceneId Scene() const override { return SceneId("Level"); }

protected:
    // The startup data is handed to the manager as std::any and arrives here as an int:
    // std::any(7) gives "root.Initialize(7)".
    void Initialize(const int& startupData) override {
        Journal().push_back("root.Initialize(" + std::to_string(startupData) + ")");
    }
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        Journal().clear();
        context_ = std::make_shared<Common::AppContextNs::GameContext>();
        logs_ = std::make_shared<KitTest::CapturingLogWriter>();
        // Registered under the interface type, so code that asks for an ILogWriter gets the
        // capturing one.
        context_->RegisterService(logs_, Common::TypeOf<Common::Logging::ILogWriter>);
        Common::GlobalContext::Set(context_);
        // The function is kept and run when the scene loads, so no root exists after SetUp alone.
        Engine::SceneManager::RegisterScene("Level", [](Engine::Scene&) {
            Engine::GameObject::Create("Root").AddComponent<LevelRoot>();
        });
        Engine::SceneManager::RegisterScene("Empty", [](Engine::Scene&) { Engine::GameObject::Create("Nothing"); });
        context_->Subscribe<SceneLoadingStartedEvent>([](const SceneLoadingStartedEvent& e) {
            Journal().push_back("started " + e.OldScene().Id.value_or("<none>") + "->" + e.NewScene().Id.value_or(""));
        });
        context_->Subscribe<SceneChangedEvent>([](const SceneChangedEvent& e) {
            Journal().push_back("changed " + e.OldScene().Id.value_or("<none>") + "->" + e.NewScene().Id.value_or(""));
        });
    }
    void TearDown() override {
        // The global context would otherwise outlive the test and keep its services reachable from
        // the next one.
        Common::GlobalContext::Set(nullptr);
        Engine::Reset();
    }

    std::shared_ptr<Common::AppContextNs::GameContext> context_;
    std::shared_ptr<KitTest::CapturingLogWriter> logs_;
};

TEST_F(SceneManagerTest, ALoadAnnouncesFindsTheRootInitialisesItThenAnnouncesTheChange) {
    // The same context serves both parameters, so the manager's events reach the handlers
    // subscribed in SetUp.
    SimpleSceneManager manager(context_, context_);
    const auto loading = manager.LoadSceneAsync(SceneId("Level"), std::any(7));
    EXPECT_TRUE(manager.IsLoadingInProgress());
    // Added while the load is still running, so the handler sees the final change of state. Its
    // "done" comes last in the journal: both events and the root's initialisation precede the end
    // of the operation.
    loading->AddStateChanged([](Common::IAsync<>&) { Journal().push_back("done"); });
    Engine::StepFrames(3, Dt);
    EXPECT_THAT(Journal(), ::testing::ElementsAre("started <none>->Level", "root.Initialize(7)", "changed <none>->Level",
                                                  "done"));
    EXPECT_EQ(loading->State(), Common::AsyncState::Succeeded);
    EXPECT_EQ(manager.CurrentScene(), SceneId("Level"));
    // An ASSERT, because the root is dereferenced right after it.
    ASSERT_NE(manager.CurrentRoot(), nullptr);
    EXPECT_EQ(manager.CurrentRoot()->Scene(), SceneId("Level"));
    EXPECT_FALSE(manager.IsLoadingInProgress());
}

TEST_F(SceneManagerTest, ALoadDuringALoadFailsQuietlyAndTheFirstGoesOn) {
    SimpleSceneManager manager(context_, context_);
    const auto first = manager.LoadSceneAsync(SceneId("Level"), std::any(1));
    // The refusal is immediate and does not throw: the operation comes back already failed and one
    // error is logged. The journal below has no "started" entry for "Empty", so listeners are not
    // told of a load that does not happen.
    const auto second = manager.LoadSceneAsync(SceneId("Empty"));
    EXPECT_EQ(second->State(), Common::AsyncState::Failed);
    ASSERT_EQ(logs_->entries.size(), 1U);
    EXPECT_EQ(logs_->entries.front().message, "Cannot load scene until previous scene do not finish loading!");
    EXPECT_EQ(logs_->entries.front().level, Common::Logging::LoggingLevel::Error);
    Engine::StepFrames(3, Dt);
    EXPECT_EQ(first->State(), Common::AsyncState::Succeeded);
    EXPECT_THAT(Journal(), ::testing::ElementsAre("started <none>->Level", "root.Initialize(1)", "changed <none>->Level"));
    // Once finished, the next load is taken.
    const auto third = manager.LoadSceneAsync(SceneId("Level"), std::any(2));
    // No frames are stepped for this load; being in progress is enough to show that it was
    // accepted.
    EXPECT_EQ(third->State(), Common::AsyncState::InProgress);
}

TEST_F(SceneManagerTest, ASceneWithoutARootFailsTheLoadAndAnnouncesNoChange) {
    SimpleSceneManager manager(context_, context_);
    const auto loading = manager.LoadSceneAsync(SceneId("Empty"));
    // The engine can load this scene, but the search for a root in it finds nothing. The start has
    // been announced by then, so a listener can see a start without a matching change, and the
    // manager keeps its empty scene id and null root.
    Engine::StepFrames(3, Dt);
    ASSERT_EQ(loading->State(), Common::AsyncState::Failed);
    // This any_cast takes the value and throws if the context holds anything but an exception_ptr,
    // which also fails the test.
    EXPECT_EQ(KitTest::WhatOf(std::any_cast<std::exception_ptr>(loading->Context())), "Cannot find root in scene: Empty");
    EXPECT_THAT(Journal(), ::testing::ElementsAre("started <none>->Empty"));
    EXPECT_EQ(manager.CurrentScene(), SceneId());
    EXPECT_EQ(manager.CurrentRoot(), nullptr);
}

TEST_F(SceneManagerTest, AManagerDestroyedDuringALoadLeavesTheLoadToTheEngine) {
    auto manager = std::make_unique<SimpleSceneManager>(context_, context_);
    const auto loading = manager->LoadSceneAsync(SceneId("Level"), std::any(3));
    // The load is still pending in the engine and completes in the frames below, after its manager
    // is gone. The callback must therefore not touch the manager.
    manager.reset();
    Engine::StepFrames(3, Dt);
    // The scene loaded, but nobody was left to take its root.
    EXPECT_THAT(Journal(), ::testing::ElementsAre("started <none>->Level"));
    // Requires only that the operation has ended, so that nobody waits for it forever; whether it
    // succeeded is left open.
    EXPECT_NE(loading->State(), Common::AsyncState::InProgress);
}

TEST(SceneId, EqualIdsAreEqualAndHashAlike) {
    EXPECT_EQ(SceneId("a"), SceneId("a"));
    EXPECT_EQ(SceneId("a").GetHashCode(), SceneId("a").GetHashCode());
    // Ids are compared with regard to case.
    EXPECT_NE(SceneId("a"), SceneId("A"));
    EXPECT_EQ(SceneId(), SceneId());
    EXPECT_EQ(SceneId().GetHashCode(), 0U);
}

TEST(AssetPath, FileNamesComeFromTheLastSegment) {
    const SerializedAssetPath::AssetPath path("Sounds/Ui/Click.wav");
    EXPECT_EQ(SerializedAssetPath::AssetPathExtensions::GetFileNameWithExtension(path), "Click.wav");
    // The name starts after the last slash and ends before the extension, so "Sounds/Ui/Click.wav"
    // gives "Click".
    EXPECT_EQ(SerializedAssetPath::AssetPathExtensions::GetFileNameWithoutExtension(path), "Click");
    EXPECT_EQ(path.ToString(), "Sounds/Ui/Click.wav");
    EXPECT_FALSE(path.guid.has_value());
}

TEST_F(SceneManagerTest, AChildCopyTakesTheParentsLayerWhileAPlainCopyKeepsTheTemplates) {
    // The template uses layers 2 and 3 and the parent 5, so each number found later tells where it
    // came from.
    Engine::Templates::Register("Coin", [](Engine::GameObject& root) {
        root.SetLayer(2);
        Engine::GameObject::Create("Shine", &root.transform()).SetLayer(3);
    });
    Engine::GameObject& parent = Engine::GameObject::Create("Parent");
    parent.SetLayer(5);
    // The parent's layer is applied to the whole copy and not just its root, so "Shine" goes from
    // 3 to 5 as well.
    Engine::GameObject& child = SerializedAssetPath::AssetPathExtensions::InstantiateChild(parent, "Coin");
    EXPECT_EQ(child.layer(), 5);
    EXPECT_EQ(child.transform().GetChild(0).gameObject().layer(), 5);
    // Passing a parent here places the copy under it but leaves layers 2 and 3 alone.
    Engine::GameObject& plain = SerializedAssetPath::AssetPathExtensions::Instantiate("Coin", &parent.transform());
    EXPECT_EQ(plain.layer(), 2);
    EXPECT_EQ(plain.transform().GetChild(0).gameObject().layer(), 3);
}

// Has no behaviour; the typed copies need a component type to look for.
class CoinMarker final : public Engine::Behaviour {};

// Templates reached through the context's resource provider by a project path.
class ContextInstantiateTest : public SceneManagerTest {
protected:
    void SetUp() override {
        // The base comes first, since it resets the engine and creates the context that the next
        // line uses.
        SceneManagerTest::SetUp();
        context_->RegisterService(std::make_shared<Implementations::EngineResourcesResourceProvider>(),
                                  Common::TypeOf<Common::IResourceProvider>);
        // Registered without "Assets/Resources/" and ".prefab", so the tests' project paths must
        // pass through the provider to find it.
        Engine::Templates::Register("Prefabs/Coin", [](Engine::GameObject& root) {
            root.SetLayer(2);
            root.AddComponent<CoinMarker>();
            Engine::GameObject::Create("Shine", &root.transform()).SetLayer(3);
        });
        // Carries no CoinMarker, for the case where the template exists but the requested
        // component does not.
        Engine::Templates::Register("Prefabs/Rock", [](Engine::GameObject& root) { root.SetLayer(2); });
        parent_ = &Engine::GameObject::Create("Parent");
        parent_->SetLayer(5);
    }

    // The engine owns the object. The pointer is set anew in each SetUp and must not be used after
    // the reset in TearDown.
    Engine::GameObject* parent_ = nullptr;
};

TEST_F(ContextInstantiateTest, ATypedCopyIsTheTemplatesComponentOnTheParentsLayer) {
    namespace Paths = SerializedAssetPath;
    const Paths::AssetPathOf<CoinMarker> path("Assets/Resources/Prefabs/Coin.prefab");
    // One call is given the context and the other finds it as the global one. Both typed forms put
    // the parent's layer on the whole copy.
    CoinMarker& viaContext = Paths::AssetPathExtensions::Instantiate<CoinMarker>(*context_, path, parent_->transform());
    CoinMarker& viaGlobal = Paths::AssetPathExtensions::InstantiateChild<CoinMarker>(*parent_, path);
    for (const CoinMarker* coin : {&viaContext, &viaGlobal}) {
        EXPECT_EQ(coin->transform().parent(), &parent_->transform());
        EXPECT_EQ(coin->gameObject().layer(), 5);
        EXPECT_EQ(coin->transform().GetChild(0).gameObject().layer(), 5);
    }
    EXPECT_NE(&viaContext, &viaGlobal);
}

TEST_F(ContextInstantiateTest, AnUntypedCopyThroughTheContextKeepsTheTemplatesLayers) {
    // Unlike the typed call with the same context and parent, this one keeps the template's
    // layers.
    Engine::GameObject& copy = SerializedAssetPath::AssetPathExtensions::Instantiate(
        *context_, SerializedAssetPath::AssetPath("Assets/Resources/Prefabs/Coin.prefab"), &parent_->transform());
    EXPECT_EQ(copy.layer(), 2);
    EXPECT_EQ(copy.transform().GetChild(0).gameObject().layer(), 3);
}

TEST_F(ContextInstantiateTest, AMissingTemplateOrComponentFailsAndLeavesNoCopy) {
    namespace Extensions = SerializedAssetPath::AssetPathExtensions;
    try {
        Extensions::Instantiate(*context_, std::string("Assets/Resources/Prefabs/Gone.prefab"), &parent_->transform());
        FAIL() << "no error";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(),
                     "Asset not found at: \"Prefabs/Gone\" (originalPath = \"Assets/Resources/Prefabs/Gone.prefab\")");
    }
    // "Rock" can be found, so the failure comes from the missing component and not from the load.
    EXPECT_THROW(Extensions::InstantiateChild<CoinMarker>(*parent_, std::string("Prefabs/Rock"), *context_),
                 Runtime::InvalidCastException);
    // Destruction takes effect when a frame runs, so a discarded copy could still be counted as a
    // child before this step.
    Engine::StepFrames(1, Dt);
    EXPECT_EQ(parent_->transform().childCount(), 0U);
}

TEST_F(ContextInstantiateTest, AnAsynchronousLoadByAssetPathFinishesWithTheAsset) {
    Engine::Resources::Register<Engine::TextAsset>("Levels/1", std::make_shared<Engine::TextAsset>("1", "{}"));
    const auto loading = SerializedAssetPath::AssetPathExtensions::LoadResourceAsync<std::shared_ptr<Engine::TextAsset>>(
        *context_, SerializedAssetPath::AssetPath("Assets/Resources/Levels/1.json"));
    // Already finished without a stepped frame, so the result can be read at once.
    ASSERT_EQ(loading->State(), Common::AsyncState::Succeeded);
    EXPECT_EQ(loading->Result()->text(), "{}");
}

}  // namespace
