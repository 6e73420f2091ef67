/*
 * Plays small timelines through a director in 0.1 second frames and checks the playhead, the stop
 * event and the effect of each kind of track. SetUp wires a fresh timeline to a director that
 * waits for Play, and counts its stopped events. AddTrack then fills the timeline with one-clip
 * tracks, to which a test may attach a signal or an animation before playing. Clip edges mostly
 * lie between the checked frames, so the expected states do not hang on float rounding.
 */
#include <gmock/gmock.h>

#include "AnimationFixture.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/ParticleSystem.hpp"
#include "Engine/PlayableDirector.hpp"
#include "Engine/Transform.hpp"

using namespace Engine;
using AnimationTest::AnimationFixture;

namespace {

class PlayableDirectorTest : public AnimationFixture {
protected:
    void SetUp() override {
        AnimationFixture::SetUp();
        timeline = std::make_shared<TimelineAsset>();
        director = &GameObject::Create("director").AddComponent<PlayableDirector>();
        director->playOnAwake = false;
        director->playableAsset = timeline;
        director->stopped += [this](PlayableDirector&) { ++stops; };
    }

    // Both payloads start out null, so a signal track without a signal serves purely to give the
    // timeline a length. Use the returned reference before adding another track, since growing the
    // container may move its elements.
    TimelineTrack& AddTrack(TimelineTrackKind kind, GameObject* target, double start, double duration) {
        TimelineTrack track;
        track.kind = kind;
        track.target = target;
        track.clips.push_back(TimelineClip{start, duration, nullptr, nullptr});
        timeline->tracks.push_back(std::move(track));
        return timeline->tracks.back();
    }

    TimelineAssetPtr timeline;
    PlayableDirector* director = nullptr;
    int stops = 0;
};

}  // namespace

TEST_F(PlayableDirectorTest, DurationIsTheEndOfTheLastClip) {
    AddTrack(TimelineTrackKind::Activation, nullptr, 0.5, 1.0);
    // This clip starts first but ends last (2.25 against 0.5 + 1.0 = 1.5), so the duration has to
    // come from the ends, not the starts.
    AddTrack(TimelineTrackKind::Activation, nullptr, 0.0, 2.25);
    EXPECT_DOUBLE_EQ(director->duration(), 2.25);
}

TEST_F(PlayableDirectorTest, TimeAdvancesAtTheRootSpeedAndStopsAtTheEnd) {
    AddTrack(TimelineTrackKind::Signal, nullptr, 0.0, 1.0);
    director->SetSpeed(1.5);
    director->Play();
    // Four frames at speed 1.5 give 4 * 0.1 * 1.5 = 0.6. Three more reach 1.05, past the end at
    // 1.0, which stops the director and rewinds it to 0.
    Frames(4);
    EXPECT_NEAR(director->time(), 0.6, 1e-6);
    EXPECT_TRUE(director->isPlaying());
    Frames(3);
    EXPECT_FALSE(director->isPlaying());
    EXPECT_DOUBLE_EQ(director->time(), 0.0);
    EXPECT_EQ(stops, 1);
    Frames(5);
    EXPECT_EQ(stops, 1);
}

TEST_F(PlayableDirectorTest, HoldStaysOnTheLastFrameAndLoopWraps) {
    AddTrack(TimelineTrackKind::Signal, nullptr, 0.0, 1.0);
    director->extrapolationMode = DirectorWrapMode::Hold;
    director->Play();
    // Half a second past the end, Hold keeps the time at 1.0 and the director playing, so no
    // stopped event is raised. In the loop run below, 1.3 s wraps to 0.3.
    Frames(15);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_DOUBLE_EQ(director->time(), 1.0);
    director->Stop();
    director->extrapolationMode = DirectorWrapMode::Loop;
    director->Play();
    Frames(13);
    EXPECT_TRUE(director->isPlaying());
    EXPECT_NEAR(director->time(), 0.3, 1e-6);
    EXPECT_EQ(stops, 1) << "only the explicit Stop";
}

TEST_F(PlayableDirectorTest, ActivationTrackShowsItsTargetInsideTheClip) {
    GameObject& target = GameObject::Create("target");
    target.SetActive(false);
    // The clip covers 0.2 to 0.5 s, and the checks fall at 0.1 (before), 0.3 (inside) and 0.6
    // (after).
    AddTrack(TimelineTrackKind::Activation, &target, 0.2, 0.3);
    director->Play();
    Frames(1);
    EXPECT_FALSE(target.activeSelf());
    Frames(2);
    EXPECT_TRUE(target.activeSelf());
    Frames(3);
    EXPECT_FALSE(target.activeSelf());
}

TEST_F(PlayableDirectorTest, SignalsFireOnceWhenThePlayheadPassesThem) {
    int fired = 0;
    // The zero-length clip lies between the frames at 0.2 and 0.3 s, so it fires only if the step
    // across it is noticed.
    TimelineTrack& track = AddTrack(TimelineTrackKind::Signal, nullptr, 0.25, 0.0);
    track.clips.front().signal = [&fired] { ++fired; };
    // Without a set duration the timeline would end at 0.25, with its only clip. The eight frames
    // stop at 0.8, before the end.
    timeline->SetDuration(1.0);
    director->Play();
    Frames(2);
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    Frames(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(PlayableDirectorTest, ControlTrackPlaysAndStopsTheTargetsEffects) {
    GameObject& effect = GameObject::Create("effect");
    ParticleSystem& fx = effect.AddComponent<ParticleSystem>();
    fx.playOnAwake = false;
    // A looping effect does not end by itself, so the stop seen at 0.5 s must come from the clip
    // ending at 0.4.
    fx.looping = true;
    AddTrack(TimelineTrackKind::Control, &effect, 0.1, 0.3);
    director->Play();
    Frames(2);
    EXPECT_TRUE(fx.isPlaying());
    Frames(3);
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(PlayableDirectorTest, AnimationTrackSamplesItsClipAtTheLocalTime) {
    auto clip = std::make_shared<AnimationClip>("move");
    clip->SetCurve("", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
    TimelineTrack& track = AddTrack(TimelineTrackKind::Animation, nullptr, 0.5, 1.0);
    track.clips.front().animation = clip;
    director->Play();
    // At 0.8 s the clip that starts at 0.5 is 0.3 s in, where the curve gives 3. The track has no
    // target, and the director's own transform moves.
    Frames(8);
    EXPECT_NEAR(director->transform().localPosition().x, 3.0f, 1e-3f);
}

TEST_F(PlayableDirectorTest, WithoutATimelineNothingPlays) {
    director->playableAsset = nullptr;
    director->Play();
    EXPECT_FALSE(director->isPlaying());
    // Stopping a director that never started raises no stopped event.
    director->Stop();
    EXPECT_EQ(stops, 0);
}
