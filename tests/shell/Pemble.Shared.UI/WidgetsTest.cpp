/*
 * Checks small UI helpers on top of PanelFixture: oval positions and angle clamping, the item
 * stream's coroutines, the location registry, the input blocker and the popup wait. Each test
 * builds its own objects in the engine that the fixture has just reset. Where a result needs
 * frames to pass, the test steps them with Pump or Await; elsewhere it asserts right after the
 * call.
 */
#include <Engine/Random.hpp>
#include <Engine/Transform.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "PanelTestFixture.hpp"
#include "Pemble/Shared/Services/EventService.hpp"
#include "Pemble/Shared/Services/InputBlocker/InputBlocker.hpp"
#include "Pemble/Shared/UI/ItemStreamComponent.hpp"
#include "Pemble/Shared/UI/Panel/StackedPanelVisibilityStrategy.hpp"
#include "Pemble/Shared/UI/UILocationRegistry.hpp"
#include "Pemble/Shared/UI/VectorUtil.hpp"
#include "Pemble/Shared/UI/WaitForPopup.hpp"

namespace PanelTest {

namespace {

using Pemble::Shared::ItemStreamComponent;
using Pemble::Shared::VectorUtil;

using WidgetsTest = PanelFixture;

TEST_F(WidgetsTest, OvalPositionRotatedByNinetyDegreesMapsXYToMinusYX) {
    const Engine::Vector3 center(1.0f, 2.0f, 3.0f);
    // Seeding both calls alike makes them draw the same random point, so the two offsets differ
    // only by the rotation: (0.3, 0.1) would become (-0.1, 0.3).
    Engine::Random::InitState(17);
    const Engine::Vector3 plain = VectorUtil::GetOvalPosition(center, Engine::Vector2(0.4f, 0.2f), 0.0f) - center;
    Engine::Random::InitState(17);
    const Engine::Vector3 turned = VectorUtil::GetOvalPosition(center, Engine::Vector2(0.4f, 0.2f), 90.0f) - center;
    EXPECT_NEAR(turned.x, -plain.y, 1e-5f);
    EXPECT_NEAR(turned.y, plain.x, 1e-5f);
    EXPECT_FLOAT_EQ(turned.z, 0.0f);
}

TEST_F(WidgetsTest, ClampAngleKeepsTheSignOfTheAngle) {
    // Whole turns are dropped towards zero: -370 + 360 = -10 rather than 350, and 725 - 2 * 360 =
    // 5.
    EXPECT_FLOAT_EQ(VectorUtil::ClampAngle(-370.0f), -10.0f);
    EXPECT_FLOAT_EQ(VectorUtil::ClampAngle(725.0f), 5.0f);
}

TEST_F(WidgetsTest, SequenceOfZeroDurationLandsAtOnceArrivesAndDestroys) {
    Engine::GameObject& host = Engine::GameObject::Create("Stream");
    auto& stream = host.AddComponent<ItemStreamComponent>();
    Engine::GameObject& item = Engine::GameObject::Create("Item");
    // The Ref turns false once its object is destroyed, which the plain reference could not show.
    const Engine::Ref<Engine::GameObject> itemRef(item);
    bool arrived = false;
    // No Pump follows, so the whole sequence, from landing to the callback and the destruction of
    // the item, has to run inside StartCoroutine.
    stream.StartCoroutine(stream.CreateSequence(itemRef, Engine::Vector3(4.0f, 5.0f, 6.0f), 0.0f,
                                                [&arrived] { arrived = true; }));
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(itemRef);
}

TEST_F(WidgetsTest, IntervalSequenceCallsOncePerIntervalAndHandsTheLastCallTheCompletion) {
    Engine::GameObject& host = Engine::GameObject::Create("Stream");
    auto& stream = host.AddComponent<ItemStreamComponent>();
    std::vector<bool> withCompletion;
    int completions = 0;
    const auto record = [&withCompletion](const ItemStreamComponent::Action& done) {
        // Notes whether a completion was handed over and then calls it. If the sequence also
        // invoked the completion itself, completions would end at 2 instead of 1.
        withCompletion.push_back(static_cast<bool>(done));
        if (done) {
            done();
        }
    };
    stream.StartCoroutine(ItemStreamComponent::CreateIntervalSequence(0.001f, 3, record, [&completions] { ++completions; }));
    EXPECT_EQ(withCompletion.size(), 0u);  // no frame time has passed yet
    // Four frames of 0.02 s leave ample time for three intervals of 0.001 s, and the fourth shows
    // that no further call follows.
    Pump(4);
    EXPECT_EQ(withCompletion, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(completions, 1);

    int calls = 0;
    // With a count of zero there is no last call to carry a completion, so an empty one is passed.
    stream.StartCoroutine(
        ItemStreamComponent::CreateIntervalSequence(0.001f, 0, [&calls](const ItemStreamComponent::Action&) { ++calls; }, {}));
    Pump(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(WidgetsTest, LocationOfADestroyedTransformIsNoLongerThereButStaysRegistered) {
    Pemble::Shared::UILocationRegistry<TestPanelId> registry;
    Engine::GameObject& place = Engine::GameObject::Create("Place");
    registry.RegisterLocation(TestPanelId::A, place.transform());
    EXPECT_TRUE(registry.HasPosition(TestPanelId::A));
    Engine::Destroy(place);
    // HasPosition depends on the transform being alive, GetLocation only on the key being
    // registered. Hence the lookup does not throw after the destruction, but does once
    // UnRegisterLocation has removed the key.
    EXPECT_FALSE(registry.HasPosition(TestPanelId::A));
    EXPECT_NO_THROW(registry.GetLocation(TestPanelId::A));
    registry.UnRegisterLocation(TestPanelId::A);
    EXPECT_THROW(registry.GetLocation(TestPanelId::A), Runtime::KeyNotFoundException);
}

TEST_F(WidgetsTest, InputBlockerStartsUnblocked) {
    Engine::GameObject& blocking = Engine::GameObject::Create("Blocking");
    Engine::GameObject& root = Engine::GameObject::Create("Blocker");
    // Inactive while the component is added, so that blockingObject is assigned before activation
    // runs the component's start-up code, which switches that object off.
    root.SetActive(false);
    auto& blocker = root.AddComponent<Pemble::Shared::InputBlocker>();
    blocker.blockingObject = &blocking;
    root.SetActive(true);
    EXPECT_FALSE(blocking.activeSelf());
    blocker.BlockInput();
    EXPECT_TRUE(blocking.activeSelf());
}

TEST_F(WidgetsTest, WaitForPopupFinishesOnceThePopupIsActive) {
    Pemble::Shared::UIManager<TestPanelId>::Collection collection;
    // The name has to match a template that the fixture's SetUp registered.
    collection.Add(TestPanelId::B, "PanelB");
    Pemble::Shared::UIManager<TestPanelId> popups(
        Engine::Ref<Engine::UI::Canvas>(canvas), collection,
        std::make_shared<Pemble::Shared::StackedPanelVisibilityStrategy<TestPanelId, Pemble::Shared::PanelBase>>(),
        std::make_shared<Pemble::Shared::EventService>());
    Vesk::Pemble::Shared::WaitForPopup<TestPanelId> wait(popups, TestPanelId::B);
    // True means still waiting. The same wait object is asked again after the show has completed,
    // so it has to look at the popup afresh on each MoveNext.
    EXPECT_TRUE(wait.MoveNext());
    Await(popups.ShowAsync(TestPanelId::B, false, false, {}));
    EXPECT_FALSE(wait.MoveNext());
    EXPECT_TRUE(wait.IsDone());
}

}  // namespace

}  // namespace PanelTest
