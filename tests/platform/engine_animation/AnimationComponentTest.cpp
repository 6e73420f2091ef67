/*
 * Drives the Animation and Animator components frame by frame and checks the poses, play states
 * and callbacks that result. The expected values follow from a frame step of a tenth of a second
 * and from clips that scale an object from 1 to 2 in one second, so the scale reads as 1 plus the
 * time played. The first half covers single clips and their curves; the second covers a state
 * machine with triggers, bools, exit times and state scripts.
 */
#include <gmock/gmock.h>

#include "AnimationFixture.hpp"
#include "Engine/AnimatedColor.hpp"
#include "Engine/Animation.hpp"
#include "Engine/Animator.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"
#include "Runtime/Exceptions.hpp"

using namespace Engine;
using AnimationTest::AnimationFixture;

namespace {

// A colour target like a renderer or a UI graphic.
class Tint : public Behaviour, public IAnimatedColor {
public:
    // Starts with all four channels at 1, so a channel that no curve drives can be recognised by
    // its unchanged value.
    glm::vec4 color{1.0f};
    glm::vec4 animatedColor() const override { return color; }
    // Takes a whole colour, so animating one channel means reading the colour, changing that
    // channel and writing it back.
    void SetAnimatedColor(const glm::vec4& c) override { color = c; }
};

// Scale 1 → 2 over one second on every axis.
AnimationClipPtr Grow(const char* name = "grow", WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The arguments are start time, start value, end time and end value: at 0.3 seconds the curve
    // gives 1.3.
    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f);
    // The empty path addresses the object that carries the animation, not one of its children.
    clip->SetScaleCurves("", curve, curve, curve);
    clip->wrapMode = mode;
    return clip;
}

class AnimationComponentTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        object = &GameObject::Create("animated");
        animation = &object->AddComponent<Animation>();
        // Turned off so that a clip starts only when a test calls Play.
        animation->playAutomatically = false;
    }

    float ScaleX() const { return object->transform().localScale().x; }

    GameObject* object = nullptr;
    Animation* animation = nullptr;
};

}  // namespace

TEST_F(AnimationComponentTest, SamplesTheClipAtTheTimePlayed) {
    animation->clip = Grow();
    ASSERT_TRUE(animation->Play());
    EXPECT_TRUE(animation->isPlaying());
    Frames(3);
    EXPECT_NEAR(ScaleX(), 1.3f, 1e-4f);
    // Time carries on from the first three frames: five frames make 0.5 seconds, hence 1.5.
    Frames(2);
    EXPECT_NEAR(ScaleX(), 1.5f, 1e-4f);
    // The default clip's state is found under the clip's own name.
    EXPECT_NEAR((*animation)["grow"]->time, 0.5f, 1e-4f);
}

TEST_F(AnimationComponentTest, AClipPlayedOnceEndsOnItsLastFrameAndStops) {
    animation->clip = Grow();
    animation->Play();
    // Twelve frames are 1.2 seconds, past the end of the clip. The scale stays at the final 2.0
    // while the state's time goes back to 0.
    Frames(12);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
    EXPECT_FLOAT_EQ((*animation)["grow"]->time, 0.0f);
}

TEST_F(AnimationComponentTest, ALoopingClipWraps) {
    animation->clip = Grow("loop", WrapMode::Loop);
    animation->Play();
    // Thirteen frames are 1.3 seconds, which wraps to 0.3 and gives 1.3 again.
    Frames(13);
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_NEAR(ScaleX(), 1.3f, 1e-3f);
}

TEST_F(AnimationComponentTest, PlayByNameStopsTheOthers) {
    animation->AddClip(Grow("a"), "a");
    animation->AddClip(Grow("b"), "b");
    animation->Play("a");
    Frames(2);
    ASSERT_TRUE(animation->Play("b"));
    EXPECT_FALSE(animation->IsPlaying("a"));
    EXPECT_TRUE(animation->IsPlaying("b"));
    // Clip a had played 0.2 seconds, so a time of 0 shows that playing b rewinds it as well as
    // stopping it.
    EXPECT_FLOAT_EQ((*animation)["a"]->time, 0.0f);
    EXPECT_EQ(animation->GetClipCount(), 2);
}

TEST_F(AnimationComponentTest, UnknownClipNameDoesNotPlay) {
    animation->AddClip(Grow("a"), "a");
    EXPECT_FALSE(animation->Play("missing"));
    EXPECT_FALSE(animation->isPlaying());
    // AddClip does not make its clip the default, so Play without a name has nothing to start.
    EXPECT_FALSE(animation->Play()) << "no default clip";
    EXPECT_THROW(animation->AddClip(nullptr, "x"), Runtime::ArgumentNullException);
}

TEST_F(AnimationComponentTest, RewindPlaySampleStopLeavesTheFirstFrame) {
    animation->clip = Grow();
    animation->Play();
    Frames(7);
    ASSERT_NEAR(ScaleX(), 1.7f, 1e-4f);
    animation->Rewind();
    animation->Play();
    // Applies the pose at the current time without waiting for a frame. After Rewind that time is
    // 0, so the scale goes from 1.7 to 1.0 with no frame in between.
    animation->Sample();
    animation->Stop();
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
    EXPECT_FALSE(animation->isPlaying());
    Frames(3);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f) << "a stopped animation leaves the pose alone";
}

TEST_F(AnimationComponentTest, SpeedScalesTheStateTime) {
    animation->clip = Grow();
    animation->Play();
    (*animation)["grow"]->speed = 2.0f;
    // Two frames are 0.2 seconds, doubled by the speed to 0.4, hence a scale of 1.4.
    Frames(2);
    EXPECT_NEAR(ScaleX(), 1.4f, 1e-4f);
}

TEST_F(AnimationComponentTest, CurvesReachChildrenByPathAndColoursThroughTheirTarget) {
    // Created under the animated object, because curve paths are matched against the names of its
    // descendants.
    GameObject& child = GameObject::Create("Child", &object->transform());
    Tint& tint = child.AddComponent<Tint>();
    auto clip = std::make_shared<AnimationClip>("fade");
    clip->SetCurve("Child", AnimatedProperty::ColorA, AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f));
    clip->SetCurve("Child", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 3.0f));
    // This path matches no object. The curve must be skipped without disturbing the others, and
    // must not fall back to the animated object, whose scale is checked to be still 1.
    clip->SetCurve("Missing/Path", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0.0f, 5.0f, 1.0f, 5.0f));
    animation->clip = clip;
    animation->Play();
    Frames(5);
    EXPECT_NEAR(tint.color.a, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(tint.color.r, 1.0f) << "unanimated channels keep their value";
    // Half way through a curve from 0 to 3 the position is 1.5.
    EXPECT_NEAR(child.transform().localPosition().y, 1.5f, 1e-4f);
    EXPECT_FLOAT_EQ(ScaleX(), 1.0f);
}

TEST_F(AnimationComponentTest, PlaysAutomaticallyOnceSetUp) {
    GameObject& other = GameObject::Create("auto");
    Animation& automatic = other.AddComponent<Animation>();
    automatic.clip = Grow();
    // playAutomatically keeps its default here. The clip is assigned after AddComponent, so
    // playback must begin with the first frame and not when the component is added.
    Frames(1);
    EXPECT_TRUE(automatic.isPlaying());
}

TEST(AnimationClipTest, LengthIsTheLastKeyUnlessSet) {
    AnimationClip clip("c");
    EXPECT_FLOAT_EQ(clip.length(), 0.0f);
    clip.SetCurve("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0.0f, 0.0f, 0.75f, 1.0f));
    clip.SetCurve("a", AnimatedProperty::ColorR, AnimationCurve::Linear(0.25f, 0.0f, 1.5f, 1.0f));
    // The later of the two last keys wins, 1.5 over 0.75. The curve's late start at 0.25 is not
    // subtracted.
    EXPECT_FLOAT_EQ(clip.length(), 1.5f);
    clip.SetLength(3.0f);
    EXPECT_FLOAT_EQ(clip.length(), 3.0f);
}

// --- Animator ---

namespace {

class AnimatorTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        controller = std::make_shared<AnimatorController>();
        controller->states = {AnimatorState{"Idle", Grow("idle"), 1.0f, true},
                              AnimatorState{"Punch", Grow("punch"), 1.0f, false},
                              AnimatorState{"Done", nullptr, 1.0f, false}};
        // An empty source name means any state. The transition with no conditions and a true last
        // value waits for the clip to finish instead of a parameter.
        controller->transitions = {
            AnimatorTransition{"Idle", "Punch", {{AnimatorCondition::Kind::Trigger, "Pop"}}, false},
            AnimatorTransition{"Punch", "Idle", {}, true},
            AnimatorTransition{"", "Done", {{AnimatorCondition::Kind::BoolTrue, "finished"}}, false},
        };
        object = &GameObject::Create("animated");
        animator = &object->AddComponent<Animator>();
        animator->controller = controller;
    }

    AnimatorControllerPtr controller;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, StartsInTheFirstStateAndATriggerFiresOneTransition) {
    // The first frame enters the initial state, so tests run it before setting parameters.
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("Pop");
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Punch");
    // Left set, the trigger would send the animator to Punch again each time it came back to Idle.
    EXPECT_FALSE(animator->GetTrigger("Pop")) << "consumed by the transition";
}

TEST_F(AnimatorTest, ExitTimeReturnsWhenTheClipHasPlayed) {
    Frames(1);
    animator->SetTrigger("Pop");
    // Half a second into the one-second clip, so the way back must not be taken yet. Seven more
    // frames make 1.2 seconds, which is past the end.
    Frames(5);
    EXPECT_EQ(animator->currentStateName(), "Punch");
    Frames(7);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsOnABool) {
    Frames(1);
    animator->SetBool("finished", true);
    Frames(1);
    EXPECT_EQ(animator->currentStateName(), "Done");
    // Unlike a trigger, a bool keeps its value after the transition it caused.
    EXPECT_TRUE(animator->GetBool("finished"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndUnknownStatesAreRefused) {
    ASSERT_TRUE(animator->Play("Punch", 0.5f));
    // Play applies the pose at once, before a frame has run: half way through the one-second clip
    // the scale is 1.5.
    EXPECT_NEAR(object->transform().localScale().x, 1.5f, 1e-4f);
    EXPECT_FALSE(animator->Play("Nowhere"));
    // A refused Play returns false and leaves the current state as it was.
    EXPECT_EQ(animator->currentStateName(), "Punch");
}

namespace {

class StateJournal final : public StateMachineBehaviour {
public:
    explicit StateJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnStateEnter(Animator& /*animator*/, const std::string& stateName) override {
        journal_.push_back("enter " + stateName);
    }
    void OnStateExit(Animator& /*animator*/, const std::string& stateName) override {
        journal_.push_back("exit " + stateName);
    }

private:
    // A reference, so entries land in the test's own vector, which must outlive the calls to this
    // script.
    std::vector<std::string>& journal_;
};

}  // namespace

TEST_F(AnimatorTest, StateScriptsHearTheFirstEntryThenEachExitBeforeTheNextEntry) {
    std::vector<std::string> journal;
    const auto script = std::make_shared<StateJournal>(journal);
    // One script is attached to both states, so a single list records the order of calls across
    // them.
    controller->states[0].behaviours.push_back(script);
    controller->states[1].behaviours.push_back(script);
    Frames(1);
    animator->SetTrigger("Pop");
    Frames(1);
    // Playing the state that is already current counts as leaving and entering it again, which
    // adds the last two entries.
    ASSERT_TRUE(animator->Play("Punch"));
    EXPECT_THAT(journal, ::testing::ElementsAre("enter Idle", "exit Idle", "enter Punch", "exit Punch", "enter Punch"));
}

TEST_F(AnimatorTest, AStateScriptMayReplaceTheControllersStatesWhileItIsTold) {
    class Replacer final : public StateMachineBehaviour {
    public:
        // Weak: the controller holds this script.
        explicit Replacer(const AnimatorControllerPtr& controller) : controller_(controller) {}
        void OnStateExit(Animator& /*animator*/, const std::string& /*stateName*/) override {
            if (const AnimatorControllerPtr controller = controller_.lock()) {
                // Growing the vector may move its states, including the one whose script is
                // running, so references into it held across this call would no longer be valid.
                controller->states.push_back(AnimatorState{"Extra", nullptr, 1.0f, false, {}});
            }
        }

    private:
        std::weak_ptr<AnimatorController> controller_;
    };
    controller->states[0].behaviours.push_back(std::make_shared<Replacer>(controller));
    Frames(1);
    animator->SetTrigger("Pop");
    Frames(1);
    // The transition under way must still reach Punch although the list of states changed between
    // leaving Idle and entering the next state.
    EXPECT_EQ(animator->currentStateName(), "Punch");
}
