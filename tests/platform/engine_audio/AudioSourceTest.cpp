// AudioSource on scene objects, played through the audio room's null device while the
// frame loop moves its virtual clock.
#include "AudioTestClips.hpp"

#include "Engine/AudioMixer.hpp"
#include "Engine/AudioSource.hpp"
#include "Engine/AudioSystem.hpp"
#include "Engine/Debug.hpp"
#include "Engine/EngineLoop.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/NullAudioDevice.hpp"
#include "Engine/Resources.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using Engine::AudioSettings;
using Engine::AudioSource;
using Engine::AudioSystem;

namespace {

// 750 frames of audio per engine frame, exactly.
constexpr float kFrameTime = 1.0f / 64.0f;
// 48000 / 64 = 750. As 1/64 is exact in binary, the clock gathers no rounding error, and n *
// kFrameSamples can serve as an exact index into the capture.
constexpr int kFrameSamples = 750;

// Each test starts from a reset engine with the clock at 0 and one AudioSource on an active
// object. Calls on the source take effect in the sound once Frames has moved the loop, and the
// results are read from the null device's capture.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetConsoleOutput(false);
        Engine::Reset();
        // Capture is switched on after the reset and before any frame, so index 0 of Left() is
        // sample 0 of dspTime.
        Device().SetCapture(true);
        source = &Engine::GameObject::Create("Speaker").AddComponent<AudioSource>();
    }
    void TearDown() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(true);
    }

    // NullDevice() returns null while another device is in use, so these tests need the null
    // device to be the current one.
    static Engine::NullAudioDevice& Device() { return *AudioSystem::Instance().NullDevice(); }
    static std::vector<float> Left() { return AudioTest::LeftChannel(Device().Captured()); }
    static void Frames(const int n) { Engine::StepFrames(n, kFrameTime); }

    // Not owned: it points to the component held by the game object.
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, ClockFollowsTheFrameLoop) {
    EXPECT_EQ(AudioSettings::outputSampleRate(), 48000);
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
    Frames(64);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 1.0);
}

TEST_F(AudioSourceTest, PlayScheduledStartsAtExactlyThatSample) {
    const auto clip = AudioTest::RampClip(2000);
    source->SetClip(clip);
    Frames(3);
    // Three frames put the clock at 0.046875 s, so the start is 0.170275 s, or sample 8173 after
    // rounding 8173.2. It lies inside both an engine frame and a render buffer.
    const double at = AudioSettings::dspTime() + 0.1234;
    source->PlayScheduled(at);
    EXPECT_TRUE(source->isPlaying()) << "scheduled counts as playing";
    Frames(20);

    const std::vector<float> left = Left();
    const long start = std::lround(at * 48000);
    ASSERT_EQ(AudioTest::FirstSound(left), start);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(start + i)], clip->Data()->samples[static_cast<size_t>(i)]) << i;
    }
    EXPECT_FALSE(source->isPlaying()) << "the clip has ended";
    EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, ClipsScheduledBackToBackJoinWithoutAGap) {
    const auto clip = AudioTest::ConstantClip(1000, 0.5f);
    AudioSource& second = source->gameObject().AddComponent<AudioSource>();
    source->SetClip(clip);
    second.SetClip(clip);
    const double start = 0.05;
    source->PlayScheduled(start);
    // The first clip covers samples 2400 to 3399, and 1000 / 48000 s later the second begins at
    // 3400. An overlap would read 1.0 and a gap 0.0, so the check for 0.5 throughout catches both.
    second.PlayScheduled(start + clip->length());
    Frames(10);
    const std::vector<float> left = Left();
    EXPECT_EQ(AudioTest::FirstSound(left), 2400);
    EXPECT_EQ(AudioTest::EndOfSound(left), 4400);
    EXPECT_TRUE(std::all_of(left.begin() + 2400, left.begin() + 4400, [](const float s) { return s == 0.5f; }));
}

TEST_F(AudioSourceTest, PlayStartsAtTheCurrentClock) {
    source->SetClip(AudioTest::ConstantClip(100, 0.5f));
    Frames(2);
    source->Play();
    Frames(1);
    // Sample 1500 is not a multiple of 512: Play begins at the current clock without waiting for a
    // fixed block boundary.
    EXPECT_EQ(AudioTest::FirstSound(Left()), 2 * kFrameSamples);
}

TEST_F(AudioSourceTest, ScheduledEndStopsALoopExactly) {
    source->SetClip(AudioTest::ConstantClip(300, 0.5f));
    source->SetLoop(true);
    source->PlayScheduled(0.01);
    // The loop runs from sample 480 to 9600, which is 9120 samples or 30.4 passes of the clip. The
    // stop therefore falls in the middle of a pass, not at its end.
    source->SetScheduledEndTime(0.2);
    Frames(4);
    EXPECT_TRUE(source->isPlaying());
    Frames(20);
    EXPECT_EQ(AudioTest::FirstSound(Left()), 480);
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 9600);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndRewinds) {
    source->SetClip(AudioTest::ConstantClip(48000, 0.5f));
    source->Play();
    Frames(2);
    EXPECT_EQ(source->timeSamples(), 2 * kFrameSamples);
    EXPECT_FLOAT_EQ(source->time(), 2.0f * kFrameTime);
    source->Stop();
    // Both answers change before another frame runs, so game code sees the stop and the rewind at
    // once.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 0);
    Frames(2);
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 2 * kFrameSamples);
}

TEST_F(AudioSourceTest, PitchTwoHalvesTheDuration) {
    source->SetClip(AudioTest::ConstantClip(3000, 0.5f));
    source->SetPitch(2.0f);
    source->Play();
    Frames(5);
    // 3000 frames read two at a time last 1500 samples, well inside the 3750 that five frames
    // render.
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 1500);
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndUnPauseGoesOn) {
    const auto clip = AudioTest::RampClip(4000);
    source->SetClip(clip);
    source->Play();
    Frames(1);
    source->Pause();
    // A paused source does not count as playing, but unlike a stopped one it keeps its position.
    EXPECT_FALSE(source->isPlaying());
    Frames(2);
    EXPECT_EQ(source->timeSamples(), kFrameSamples);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    const std::vector<float> left = Left();
    EXPECT_EQ(left[kFrameSamples * 2], 0.0f);
    // Two paused frames produce samples 750 to 2249, so output 2250 continues with clip frame 750.
    EXPECT_EQ(left[kFrameSamples * 3], clip->Data()->samples[kFrameSamples]);
}

TEST_F(AudioSourceTest, TimeSamplesChoosesTheStartOrSeeks) {
    const auto clip = AudioTest::RampClip(4000);
    source->SetClip(clip);
    source->SetTimeSamples(1000);
    EXPECT_EQ(source->timeSamples(), 1000);
    source->Play();
    Frames(1);
    EXPECT_EQ(Left()[0], clip->Data()->samples[1000]);
    // While the source plays, this is a seek: the very next output sample, 750, carries clip frame
    // 100. Before Play the same call only chose the start.
    source->SetTimeSamples(100);
    Frames(1);
    EXPECT_EQ(Left()[kFrameSamples], clip->Data()->samples[100]);
    source->SetTimeSamples(-50);  // clamped to the clip
    EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, MixerGroupAtMinusSixDecibelsHalvesTheAmplitude) {
    const auto mixer = Engine::AudioMixer::Create("Mixer");
    const auto sound = mixer->AddGroup("Sound", mixer->masterGroup());
    mixer->ExposeVolume("SoundVolume", sound);
    ASSERT_TRUE(mixer->SetFloat("SoundVolume", -6.0f));
    source->SetClip(AudioTest::ConstantClip(48000, 0.8f));
    source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("Sound").front());
    source->Play();
    Frames(1);
    // -6 dB is a factor of 10^(-6/20), about 0.501, so 0.8 becomes about 0.401. That is not quite
    // half, hence the 1% tolerance.
    EXPECT_NEAR(Left()[100], 0.4f, 0.4f * 0.01f);

    // The master's volume applies on top; a change ramps in over one buffer.
    mixer->ExposeVolume("MasterVolume", mixer->masterGroup());
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -6.0f));
    Frames(2);
    // Both -6 dB gains multiply to about 0.251, giving 0.201. The last of 1500 samples is read
    // because it lies beyond the ramp.
    EXPECT_NEAR(Left().back(), 0.2f, 0.2f * 0.02f);
}

TEST_F(AudioSourceTest, MuteAndVolumeScaleTheOutput) {
    source->SetClip(AudioTest::ConstantClip(48000, 0.8f));
    source->SetVolume(0.5f);
    source->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(Left()[10], 0.4f);
    source->SetMute(true);
    // Two frames outlast the one-buffer gain ramp, so the last sample is exactly zero.
    Frames(2);
    EXPECT_EQ(Left().back(), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "a muted source still plays";
    source->SetVolume(7.0f);
    EXPECT_EQ(source->volume(), 1.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeIsOffByDefault) {
    EXPECT_FALSE(source->playOnAwake());
    Engine::GameObject& object = Engine::GameObject::Create("Later");
    // The object is inactive while the clip and the flag are set, so both are in place when
    // activation triggers the automatic play.
    object.SetActive(false);
    AudioSource& autoplay = object.AddComponent<AudioSource>();
    autoplay.SetClip(AudioTest::ConstantClip(1000, 0.5f));
    autoplay.SetPlayOnAwake(true);
    object.SetActive(true);
    EXPECT_TRUE(autoplay.isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndDisablingStops) {
    source->SetClip(AudioTest::ConstantClip(48000, 0.5f));
    source->Play();
    // No frame has run since Play, so the started clip must never reach the output. Playing again
    // while disabled is ignored.
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    Frames(2);
    EXPECT_EQ(AudioTest::FirstSound(Left()), -1);
}

TEST_F(AudioSourceTest, DestroyedSourceFallsSilentAndFreesItsVoice) {
    source->SetClip(AudioTest::ConstantClip(48000, 0.5f));
    source->Play();
    Frames(1);
    // The two frames that follow let the destruction and the resulting stop reach the audio
    // output.
    Engine::Destroy(source->gameObject());
    Frames(2);
    const std::vector<float> left = Left();
    EXPECT_EQ(left.back(), 0.0f);
    // Every voice can be taken again.
    int taken = 0;
    // AllocateVoice returns -1 when none is left. A voice still held by the destroyed source would
    // leave the count one short of kMaxVoices.
    while (AudioSystem::Instance().Renderer().AllocateVoice() >= 0) {
        ++taken;
    }
    EXPECT_EQ(taken, Engine::AudioRenderer::kMaxVoices);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    source->SetClip(AudioTest::ConstantClip(48000, 0.5f));
    source->Play();
    Frames(1);
    // A new clip does not carry on playing in place of the old one; Play has to be called again.
    source->SetClip(AudioTest::ConstantClip(48000, 0.25f));
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace

namespace {

TEST(AudioResourcesTest, ClipsLoadByNameFromTheAssetsFolder) {
    Engine::Debug::SetConsoleOutput(false);
    Engine::Reset();
    // Called only so that the audio system exists before the first clip is loaded; the result is
    // not needed.
    AudioSystem::Instance();
    const auto clip = Engine::Resources::Load<Engine::AudioClip>("sounds/tile_press_1");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frequency(), 48000);
    // A missing sound yields null, not an exception, so callers must check the pointer.
    EXPECT_EQ(Engine::Resources::Load<Engine::AudioClip>("sounds/no_such_sound"), nullptr);
    Engine::Reset();
    Engine::Debug::SetConsoleOutput(true);
}

}  // namespace
