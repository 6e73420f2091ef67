/*
 * Tests helpers for screen geometry, hierarchies, disposal and audio triggers, from pure
 * arithmetic to components that act when frames are stepped. The tests with engine objects reset
 * the engine around themselves, and the audio ones publish a recording service through the global
 * context. The last group places elements on an 800 by 600 canvas. It rests on one rule: the
 * engine counts y upwards from the bottom-left corner, while ScreenPosition and UiRect count it
 * downwards from the top-left.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Animator.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Object.hpp>
#include <Engine/Resources.hpp>
#include <Engine/Screen.hpp>
#include <Engine/UI/LayoutGroup.hpp>
#include <Engine/UI/RectTransform.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Vesk/Shared/Common/AppContext/Context.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/Services/AudioService.hpp"
#include "Vesk/Shared/EngineCommon/Utility/AnimationAudioTrigger.hpp"
#include "Vesk/Shared/EngineCommon/Utility/AutoDisposeComponent.hpp"
#include "Vesk/Shared/EngineCommon/Utility/ScreenGeometry.hpp"
#include "Vesk/Shared/EngineCommon/Utility/SceneObjectExtensions.hpp"
#include "Vesk/Shared/EngineCommon/Utility/UiTransformExtensions.hpp"

using namespace Vesk::Shared::EngineCommon;
namespace Common = Vesk::Shared::Common;

namespace {

// The x and y here are scale factors for width and height, not distances.
struct ExpandCase {
    UiRect rect;
    float x;
    float y;
    UiRect expected;
};

class UiRectExpand : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(UiRectExpand, KeepsTheCentreAndScalesTheSize) {
    const ExpandCase& c = GetParam();
    EXPECT_EQ(c.rect.Expand(c.x, c.y), c.expected) << c.rect.Expand(c.x, c.y).ToString();
}

// The centre stays and each side moves by half the change in size. A 10 by 10 rectangle at the
// origin has its centre at 5, so factor 2 gives a width of 20 from 5 - 10 = -5, and factor 0.5 a
// width of 5 from 2.5. Factor 0 leaves an empty rectangle at the centre itself.
INSTANTIATE_TEST_SUITE_P(Rects, UiRectExpand,
                         ::testing::Values(ExpandCase{{0, 0, 10, 10}, 2, 2, {-5, -5, 20, 20}},
                                           ExpandCase{{0, 0, 10, 10}, 0.5f, 1, {2.5f, 0, 5, 10}},
                                           ExpandCase{{4, 6, 2, 8}, 1, 1, {4, 6, 2, 8}},
                                           ExpandCase{{0, 0, 10, 10}, 0, 0, {5, 5, 0, 0}}));

TEST(UiRect, TextAndHashFollowTheirFormulas) {
    const UiRect rect(1, 2, 3, 4);
    EXPECT_EQ(rect.ToString(), "(X=1, Y=2, Width=3); Height=4");
    EXPECT_EQ(rect.GetHashCode(), UiRect(1, 2, 3, 4).GetHashCode());
    // Swapping x and y must change the hash, so the fields cannot simply be combined in a way that
    // ignores their order.
    EXPECT_NE(rect.GetHashCode(), UiRect(2, 1, 3, 4).GetHashCode());
    // A fraction is printed only where there is one: 1.5 keeps it and 2 stays "2".
    EXPECT_EQ(ScreenPosition(1.5f, 2).ToString(), "(X=1.5, Y=2)");
}

TEST(UiRectCalculator, EnclosesEveryPointAndRefusesAnEmptyRect) {
    UiRectCalculator calculator;
    // Before the first point there are no bounds to report, so asking for them is an error and not
    // a rectangle of size zero.
    EXPECT_THROW(calculator.ToRect(), Runtime::InvalidOperationException);
    calculator.Encapsulate(Engine::Vector2(0, 0));
    calculator.Encapsulate(Engine::Vector2(10, 10));
    // Lies inside the bounds already found and must leave them as they are.
    calculator.Encapsulate(Engine::Vector2(5, 5));
    EXPECT_EQ(calculator.ToRect(), UiRect(0, 0, 10, 10));

    UiRectCalculator rects;
    // Spans 2 to 5 on both axes. The next rectangle spans 0 to 10, so the bounds have to grow
    // towards smaller values as well as larger ones.
    rects.Encapsulate(UiRect(2, 2, 3, 3));
    rects.Encapsulate(UiRect(0, 0, 10, 10));
    EXPECT_EQ(rects.ToRect(), UiRect(0, 0, 10, 10));
}

TEST(ScreenPosition, AnchorsNameThePlacesOfTheCurrentScreen) {
    // Read from the engine, since this test sets no resolution and should hold for whatever size
    // is current.
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    EXPECT_EQ(ScreenPosition(AnchorPoint::BottomRight), ScreenPosition(w, h));
    EXPECT_EQ(ScreenPosition(AnchorPoint::MiddleCenter), ScreenPosition(w / 2, h / 2));
    EXPECT_EQ(ScreenPosition::ScreenCenter(), ScreenPosition(w / 2, h / 2));
    // The top has y = 0 and the bottom y = h, so y grows downwards here.
    EXPECT_EQ(ScreenPosition(AnchorPoint::TopRight), ScreenPosition(w, 0));
    // The cast produces a number outside the named anchors, which must be refused and not mapped
    // to some place.
    EXPECT_THROW(ScreenPosition(static_cast<AnchorPoint>(9)), Runtime::ArgumentOutOfRangeException);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN differs from itself under the float comparison, so this holds only while the equality of
    // positions treats two NaNs as equal.
    EXPECT_EQ(ScreenPosition(nan, 1), ScreenPosition(nan, 1));
}

TEST(MathHelper, APositiveAngleTurnsClockwise) {
    // With y upwards, (1, 0) turned clockwise by 90 degrees points down to (0, -1). The usual
    // mathematical direction would give (0, 1). The tolerance is there because the cosine of 90
    // degrees is not exactly zero in floating point.
    const Engine::Vector2 turned = MathHelper::Rotate(Engine::Vector2(1, 0), 90);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, -1.0f, 1e-6f);
}

TEST(RotatedRect2D, ContainsByItsRotatedSidesWithEdgesInside) {
    // Without rotation the half sizes are 1 in x and 2 in y. Turned by 90 degrees they change
    // places, so 1.9 is inside along x and outside along y.
    const RotatedRect2D rect({0, 0}, {2, 4}, 90);
    EXPECT_TRUE(rect.ContainsPoint({1.9f, 0}));
    EXPECT_FALSE(rect.ContainsPoint({0, 1.9f}));
    // The point is exactly a corner of the unrotated rectangle, which shows that the edges belong
    // to it.
    EXPECT_TRUE(RotatedRect2D({0, 0}, {2, 4}, 0).ContainsPoint({1, 2}));
}

class EngineHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        // Only some of the tests set a global context, but clearing it for all of them keeps a
        // recording service from reaching the next test.
        Common::GlobalContext::Set(nullptr);
        Engine::Reset();
    }
};

// Notes its name before it throws, so a failing disposal appears in the log too. It holds the log
// by reference, so the log has to outlive it.
struct Recorded final : Common::IDisposable {
    Recorded(std::vector<std::string>& log, std::string name, bool fails)
        : log_(log), name_(std::move(name)), fails_(fails) {}
    void Dispose() override {
        log_.push_back(name_);
        if (fails_) {
            throw std::runtime_error(name_ + " failed");
        }
    }
    std::vector<std::string>& log_;
    std::string name_;
    bool fails_;
};

TEST_F(EngineHelpersTest, AutoDisposeGoesOnAfterADisposalThrows) {
    std::vector<std::string> log;
    std::vector<std::string> errors;
    // Kept in a variable because the same handler is passed to Remove later. It picks out
    // exceptions, so ordinary messages do not disturb the count.
    const Engine::Debug::MessageHandler onLog = [&errors](const std::string& condition, const std::string&,
                                                          Engine::LogType type) {
        if (type == Engine::LogType::Exception) {
            errors.push_back(condition);
        }
    };
    Engine::Debug::logMessageReceived.Add(onLog);
    Engine::GameObject& object = Engine::GameObject::Create("Owner");
    AutoDisposeComponentExtensions::OnDestroyDispose(object, std::make_shared<Recorded>(log, "a", false));
    AutoDisposeComponentExtensions::OnDestroyDispose(object, std::make_shared<Recorded>(log, "b", true));
    const auto c = AutoDisposeComponentExtensions::DisposeWhenDestroyed(std::make_shared<Recorded>(log, "c", false), object);
    // Three registrations share one component on the object; the first adds it and the later ones
    // reuse it.
    EXPECT_EQ(object.GetComponents<AutoDisposeComponent>().size(), 1U);
    Engine::Object::Destroy(object);
    // Destroy only marks the object. The disposals run within this frame.
    Engine::StepFrames(1, 0.02f);
    // The handler refers to a local vector, so it must be gone before the test returns.
    Engine::Debug::logMessageReceived.Remove(onLog);
    // Disposal follows the order of registration. The exception from "b" ends up in the engine's
    // log, and "c" still gets its turn.
    EXPECT_THAT(log, ::testing::ElementsAre("a", "b", "c"));
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors.front().find("b failed"), std::string::npos);
}

TEST_F(EngineHelpersTest, ForceLayoutLeavesAnInactiveElementInactive) {
    Engine::GameObject& object = Engine::GameObject::CreateWithTransform<Engine::UI::RectTransform>("Panel");
    object.AddComponent<Engine::UI::VerticalLayoutGroup>();
    object.SetActive(false);
    // The cast is valid because the object was created with a RectTransform as its transform.
    auto& rect = static_cast<Engine::UI::RectTransform&>(object.transform());
    UiTransformExtensions::ForceLayout(rect, true);
    // A layout pass that had to switch the object on for its work must also switch it off again.
    EXPECT_FALSE(object.activeSelf());
    UiTransformExtensions::SetWidth(rect, 40);
    UiTransformExtensions::SetHeight(rect, 30);
    EXPECT_EQ(UiTransformExtensions::GetWidth(rect), 40);
    EXPECT_EQ(UiTransformExtensions::GetSize2D(rect).Height, 30);
}

TEST_F(EngineHelpersTest, LayersGoDownTheWholeHierarchy) {
    Engine::GameObject& root = Engine::GameObject::Create("Root");
    Engine::GameObject& child = Engine::GameObject::Create("Child", &root.transform());
    Engine::GameObject& grandChild = Engine::GameObject::Create("GrandChild", &child.transform());
    SceneObjectExtensions::SetLayerRecursively(root, 5);
    EXPECT_EQ(root.layer(), 5);
    EXPECT_EQ(grandChild.layer(), 5);
    // The root itself and the grandchild are left out; direct children are one level deep.
    EXPECT_EQ(SceneObjectExtensions::GetDirectChildren(root), (std::vector<Engine::GameObject*>{&child}));
    child.AddComponent<AutoDisposeComponent>();
    // Gives the typed search something to pass over: the root now has two direct children, and one
    // of them carries the component.
    Engine::GameObject::Create("Plain", &root.transform());
    EXPECT_EQ(SceneObjectExtensions::GetDirectChildren<AutoDisposeComponent>(root).size(), 1U);
}

TEST_F(EngineHelpersTest, GetSceneObjectAcceptsObjectsAndComponentsOnly) {
    Engine::GameObject& object = Engine::GameObject::Create("Holder");
    // Adding this component makes its object persistent, which is checked below without a frame in
    // between.
    auto& component = object.AddComponent<KeepAcrossScenesMaker>();
    EXPECT_EQ(&SceneObjectExtensions::GetSceneObject(&object), &object);
    EXPECT_EQ(&SceneObjectExtensions::GetSceneObject(&component), &object);
    EXPECT_TRUE(object.isPersistent());
    // An engine object that is neither a game object nor a component, so it belongs to no
    // hierarchy.
    Engine::TextAsset asset("Data", "{}");
    try {
        SceneObjectExtensions::GetSceneObject(&asset);
        FAIL() << "no error";
    } catch (const Runtime::Exception& error) {
        // The start of the message is fixed, but the type is matched only as a part of it, so its
        // exact spelling may differ.
        EXPECT_THAT(error.what(), ::testing::StartsWith("Object is not hierarchy object?! Type="));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("TextAsset"));
    }
    // Null gets an error of its own, so the caller can tell it from an object of the wrong kind.
    EXPECT_THROW(SceneObjectExtensions::GetSceneObject(nullptr), Runtime::ArgumentNullException);
}

TEST_F(EngineHelpersTest, TheGuardTreatsADestroyedObjectAsNone) {
    Engine::GameObject& object = Engine::GameObject::Create("Guarded");
    EXPECT_EQ(NullOrDestroyedGuards::NullOrDestroyed(Common::Guard::Against, &object), &object);
    // No frame is stepped after this, and the pointer passed below is not null. The guard
    // therefore has to ask the object whether it is destroyed; a comparison with null would let it
    // through.
    Engine::Object::Destroy(object);
    EXPECT_THROW(NullOrDestroyedGuards::NullOrDestroyed(Common::Guard::Against, &object),
                 Runtime::NullReferenceException);
    try {
        // With a parameter name the guard throws an ArgumentNullException that carries the name
        // and the given message. Without one, as above, it is a NullReferenceException.
        NullOrDestroyedGuards::NullOrDestroyed(Common::Guard::Against, &object, "target", "gone");
        FAIL() << "no error";
    } catch (const Runtime::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "target");
        EXPECT_STREQ(error.what(), "gone");
    }
}

// Keeps the ids in the order they arrive, blank ones included, so a test can tell a skipped event
// from a blank one.
class RecordingAudio final : public Common::IAudioService {
public:
    void TriggerEvent(const std::string& id) override { ids.push_back(id); }
    std::vector<std::string> ids;
};

TEST_F(EngineHelpersTest, AUiAudioTriggerSkipsABlankStartId) {
    auto context = std::make_shared<Common::AppContextNs::GameContext>();
    const auto audio = std::make_shared<RecordingAudio>();
    context->RegisterService(audio, Common::TypeOf<Common::IAudioService>);
    Common::GlobalContext::Set(context);
    Engine::GameObject& object = Engine::GameObject::Create("Button");
    auto& trigger = object.AddComponent<CustomUiAudioTrigger>();
    // Blank but not empty, so a mere check for length would let it through. Both ids are set
    // before the first frame, in which the component starts.
    trigger.OnStartAudioEventId = " \t";
    trigger.OnDestroyAudioEventId = "close";
    Engine::StepFrames(1, 0.02f);
    EXPECT_TRUE(audio->ids.empty());
    Engine::Object::Destroy(object);
    // The closing sound is triggered by the destruction, which happens in this frame, so the
    // service must still be registered at that point.
    Engine::StepFrames(1, 0.02f);
    EXPECT_THAT(audio->ids, ::testing::ElementsAre("close"));
}

struct AnimationTriggerCase {
    AnimationAudioTrigger::TriggerOnEnum trigger;
    std::vector<std::string> afterEntering;
    std::vector<std::string> afterLeaving;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second copy of that base.
class AnimationAudioTriggerTest : public EngineHelpersTest,
                                  public ::testing::WithParamInterface<AnimationTriggerCase> {};

// The trigger sits on the "Open" state; the animator enters it first and leaves it for
// "Closed" when the "close" trigger fires. A blank id is passed on as it is.
TEST_P(AnimationAudioTriggerTest, TriggersOnlyOnItsOwnSideOfTheState) {
    auto context = std::make_shared<Common::AppContextNs::GameContext>();
    const auto audio = std::make_shared<RecordingAudio>();
    context->RegisterService(audio, Common::TypeOf<Common::IAudioService>);
    Common::GlobalContext::Set(context);
    auto trigger = std::make_shared<AnimationAudioTrigger>();
    trigger->AudioEventId = " ";
    trigger->Trigger = GetParam().trigger;
    auto controller = std::make_shared<Engine::AnimatorController>();
    // Only "Open" carries the trigger, so a sound after the change to "Closed" can come only from
    // leaving "Open".
    controller->states = {Engine::AnimatorState{"Open", nullptr, 1.0f, false, {trigger}},
                          Engine::AnimatorState{"Closed", nullptr, 1.0f, false, {}}};
    controller->transitions = {
        Engine::AnimatorTransition{"Open", "Closed", {{Engine::AnimatorCondition::Kind::Trigger, "close", 0.0f}}, false}};
    Engine::GameObject& object = Engine::GameObject::Create("Door");
    auto& animator = object.AddComponent<Engine::Animator>();
    animator.controller = controller;
    // The first frame enters "Open". The close trigger is set only after it, so entering and
    // leaving fall into separate frames and can be checked apart.
    Engine::StepFrames(1, 0.02f);
    EXPECT_EQ(audio->ids, GetParam().afterEntering);
    animator.SetTrigger("close");
    Engine::StepFrames(1, 0.02f);
    // Without this check a transition that did not happen would look like a trigger that stayed
    // silent.
    ASSERT_EQ(animator.currentStateName(), "Closed");
    EXPECT_EQ(audio->ids, GetParam().afterLeaving);
}

// The Enter case has one id after the first frame and still one after leaving, so leaving adds
// nothing. The Exit case starts with none and gains its id on leaving.
INSTANTIATE_TEST_SUITE_P(EnterAndExit, AnimationAudioTriggerTest,
                         ::testing::Values(AnimationTriggerCase{AnimationAudioTrigger::TriggerOnEnum::Enter, {" "}, {" "}},
                                           AnimationTriggerCase{AnimationAudioTrigger::TriggerOnEnum::Exit, {}, {" "}}));

}  // namespace

#include <Engine/UI/Canvas.hpp>
#include <Engine/UI/UiObjects.hpp>

#include "Vesk/Shared/EngineCommon/Utility/ScreenPositionUtilities.hpp"

namespace {

namespace UI = Engine::UI;

class UiScreenSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        // A fixed size lets the tests write their expected positions as plain numbers, with y
        // turned over as 600 minus the engine's value.
        Engine::Screen::SetResolution(800, 600);
        Engine::GameObject& canvasObject = UI::CreateUiObject("Canvas");
        canvas_ = &canvasObject.AddComponent<UI::Canvas>();
        // No frames are stepped in these tests, so the placement is brought up to date by hand.
        canvas_->UpdateScreenPlacement();
    }
    void TearDown() override { Engine::Reset(); }

    // An element of the size, its bottom-left corner at the engine's screen point.
    UI::RectTransform& Element(const float left, const float bottom, const float width, const float height) {
        Engine::GameObject& object = UI::CreateUiObject("Element", UI::GetRectTransform(*canvas_));
        UI::RectTransform& rect = *UI::GetRectTransform(object);
        // With anchors and pivot at zero, the element's bottom-left corner is measured from that
        // of the canvas, so the anchored position is simply left and bottom.
        rect.SetAnchorMin(Engine::Vector2(0.0f));
        rect.SetAnchorMax(Engine::Vector2(0.0f));
        rect.SetPivot(Engine::Vector2(0.0f));
        rect.SetSizeDelta(Engine::Vector2(width, height));
        rect.SetAnchoredPosition(Engine::Vector2(left, bottom));
        // Repeated after the element is set up, so that its screen coordinates are current when a
        // test reads them.
        canvas_->UpdateScreenPlacement();
        return rect;
    }

    UI::Canvas* canvas_ = nullptr;
};

TEST_F(UiScreenSpaceTest, AnElementsRectangleIsMeasuredFromTheTopLeft) {
    UI::RectTransform& element = Element(100, 500, 50, 40);
    // The top edge is at 500 + 40 = 540 from below, which is 600 - 540 = 60 from above.
    EXPECT_EQ(UiTransformExtensions::GetUiRect(element), UiRect(100, 60, 50, 40));
    const ScreenPosition position = ScreenPositionUtilities::GetScreenPosition(element);
    EXPECT_FLOAT_EQ(position.X, 100);
    // The position is that of the pivot, here the bottom-left corner, and not the top of the
    // rectangle: 600 - 500 = 100.
    EXPECT_FLOAT_EQ(position.Y, 100);
}

TEST_F(UiScreenSpaceTest, TheEnclosingRectangleOfTwoElements) {
    // From the top, the first spans 0 to 10 on both axes. The second reaches up to 595 + 3 = 598,
    // so it spans 2 to 5 and lies inside the first.
    const UI::RectTransform* const elements[] = {&Element(0, 590, 10, 10), &Element(2, 595, 3, 3)};
    EXPECT_EQ(UiTransformExtensions::GetUiRectThatEncapsulateAll(elements), UiRect(0, 0, 10, 10));
    // No elements means no bounds, which is refused in the same way as an empty UiRectCalculator.
    EXPECT_THROW(UiTransformExtensions::GetUiRectThatEncapsulateAll({}), Runtime::InvalidOperationException);
}

TEST_F(UiScreenSpaceTest, MoveToPutsTheElementUnderTheScreenPosition) {
    UI::RectTransform& element = Element(0, 0, 20, 20);
    ScreenPositionUtilities::MoveTo(element, ScreenPosition(300, 200));
    const ScreenPosition moved = ScreenPositionUtilities::GetScreenPosition(element);
    // The move goes from screen to world coordinates and back, so a small rounding error is
    // allowed.
    EXPECT_NEAR(moved.X, 300, 1e-3);
    EXPECT_NEAR(moved.Y, 200, 1e-3);
}

TEST_F(UiScreenSpaceTest, AnElementSeenEdgeOnCannotBeReached) {
    UI::RectTransform& element = Element(0, 0, 20, 20);
    // A quarter turn about the vertical axis puts the element's plane along the line of sight. A
    // ray through the screen point then runs parallel to the plane and meets it at no single
    // point, so no world position can be given.
    element.SetRotation(Engine::Math::Euler(Engine::Vector3(0.0f, 90.0f, 0.0f)));
    try {
        ScreenPositionUtilities::ToWorldPositionFor(ScreenPosition(1, 1), element);
        FAIL() << "no error";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "Camera does not look at rect");
    }
}

}  // namespace
