// The real-time mix, driven through the null device by exact sample counts.
#include "AllocationCounter.hpp"
#include "AudioTestClips.hpp"

#include "Engine/AudioRenderer.hpp"
#include "Engine/NullAudioDevice.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Engine::AudioCommand;
using Engine::AudioRenderer;
using Engine::NullAudioDevice;

namespace {

// Plays clips through the mix and compares the captured output sample by sample. Calls such as
// Start or SetVolume post commands, which take effect in the output when AdvanceSamples makes the
// null device render. Capture begins with the first sample, so an index into Left() equals the
// position on the mix clock until ClearCapture is called. The test thread plays both the
// controlling and the audio side, which makes the moment between a command and its rendering
// exact.
class AudioRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        device.Open(*mix);
        device.SetCapture(true);
    }

    std::vector<float> Left() const { return AudioTest::LeftChannel(device.Captured()); }

    // Declared before the device so that it is destroyed after it: the device is opened on a
    // reference to this renderer.
    std::unique_ptr<AudioRenderer> mix = std::make_unique<AudioRenderer>();
    NullAudioDevice device;
};

struct ScheduleCase {
    const char* name;
    double dspTime;
};

class ScheduledStartTest : public AudioRendererTest, public ::testing::WithParamInterface<ScheduleCase> {};

// The start is rounded to the nearest sample, for example 1.2345 s * 48000 = 59256. Truncating
// could lose a sample when the floating-point product falls just short.
TEST_P(ScheduledStartTest, StartsAtExactlyTimeTimesRate) {
    const auto clip = AudioTest::RampClip(1000);
    const int voice = mix->AllocateVoice();
    const int64_t start = std::llround(GetParam().dspTime * AudioRenderer::kSampleRate);
    mix->Start(voice, clip->Data(), start, 0);

    // The clip takes 1000 of the extra 3000 samples; the silent rest lets EndOfSound prove that it
    // stopped.
    device.AdvanceSamples(start + 3000);

    const std::vector<float> left = Left();
    EXPECT_EQ(AudioTest::FirstSound(left), start);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(start + i)], clip->Data()->samples[static_cast<size_t>(i)]) << "frame " << i;
    }
    EXPECT_EQ(AudioTest::EndOfSound(left), start + 1000);
    // Mono clips play the same on both channels.
    EXPECT_EQ(device.Captured()[static_cast<size_t>(start * 2 + 1)], clip->Data()->samples[0]);
}

// 1023, 1024 and 1025 put the start one sample before, on and after a multiple of the 512-sample
// buffer, where an off-by-one would show.
INSTANTIATE_TEST_SUITE_P(Times, ScheduledStartTest,
                         ::testing::Values(ScheduleCase{"Zero", 0.0}, ScheduleCase{"QuarterSecond", 0.25},
                                           ScheduleCase{"BlockBoundary", 1024.0 / 48000.0},
                                           ScheduleCase{"OneBeforeBoundary", 1023.0 / 48000.0},
                                           ScheduleCase{"OneAfterBoundary", 1025.0 / 48000.0},
                                           ScheduleCase{"Odd", 1.2345}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioRendererTest, StartInThePastPlaysFromTheNextBuffer) {
    device.AdvanceSamples(2000);
    // From here index 0 of the capture is sample 2000 of the clock. The start at sample 10 is long
    // past, yet all 100 frames are heard: a late start delays the clip and does not skip into it.
    device.ClearCapture();
    const auto clip = AudioTest::ConstantClip(100, 0.5f);
    mix->Start(mix->AllocateVoice(), clip->Data(), 10, 0);
    device.AdvanceSamples(512);
    EXPECT_EQ(AudioTest::FirstSound(Left()), 0);
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 100);
}

TEST_F(AudioRendererTest, ScheduledEndStopsAtExactSample) {
    const auto clip = AudioTest::ConstantClip(48000, 0.5f);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), 1000, 0);
    // The end is exclusive: the last audible sample is 1699, so 700 frames sound. The clip is far
    // longer, so nothing but the end can stop it.
    mix->SetEndSample(voice, 1700);
    device.AdvanceSamples(4000);
    EXPECT_EQ(AudioTest::FirstSound(Left()), 1000);
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 1700);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Stopped);
}

TEST_F(AudioRendererTest, EndBeforeStartNeverSounds) {
    const auto clip = AudioTest::ConstantClip(1000, 0.5f);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), 3000, 0);
    // The voice must still reach Stopped once the clock has passed both times; otherwise it would
    // stay scheduled for good.
    mix->SetEndSample(voice, 2000);
    device.AdvanceSamples(6000);
    EXPECT_EQ(AudioTest::FirstSound(Left()), -1);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Stopped);
}

TEST_F(AudioRendererTest, StopSilencesFromTheNextBuffer) {
    const auto clip = AudioTest::ConstantClip(48000, 0.5f);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), AudioCommand::kAsap, 0);
    device.AdvanceSamples(512);
    mix->Stop(voice);
    // State already answers Stopped though nothing has been rendered since the call. The 512
    // samples produced earlier stay in the capture, and the next buffer starts silent without a
    // fade.
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Stopped);
    device.AdvanceSamples(512);
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 512);
    EXPECT_EQ(mix->State(voice).position, 0);
}

TEST_F(AudioRendererTest, LoopRepeatsTheClipUntilStopped) {
    const auto clip = AudioTest::RampClip(300);
    const int voice = mix->AllocateVoice();
    mix->SetLoop(voice, true);
    mix->Start(voice, clip->Data(), 100, 0);
    // The 300-frame clip is shorter than a buffer, so it has to wrap inside one. Five whole passes
    // end exactly on the clip's end, where the position is expected to read 0, not 300.
    device.AdvanceSamples(100 + 300 * 5);
    const std::vector<float> left = Left();
    for (int i = 0; i < 300 * 5; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(100 + i)], clip->Data()->samples[static_cast<size_t>(i % 300)]) << i;
    }
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Playing);
    EXPECT_EQ(mix->State(voice).position, 0);
}

TEST_F(AudioRendererTest, ClipWithoutLoopEndsAndReportsStopped) {
    const auto clip = AudioTest::ConstantClip(700, 0.25f);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), 0, 0);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Scheduled);
    device.AdvanceSamples(512);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Playing);
    EXPECT_EQ(mix->State(voice).position, 512);
    // The first buffer used 512 of the 700 frames; this one plays the remaining 188 and then
    // silence, and the voice reports Stopped without any Stop call.
    device.AdvanceSamples(512);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Stopped);
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 700);
}

TEST_F(AudioRendererTest, PitchTwoPlaysInHalfTheTimeTakingEveryOtherFrame) {
    const auto clip = AudioTest::RampClip(1000);
    const int voice = mix->AllocateVoice();
    mix->SetPitch(voice, 2.0f);
    mix->Start(voice, clip->Data(), 0, 0);
    device.AdvanceSamples(2000);
    const std::vector<float> left = Left();
    // At pitch 2, output i reads frame 2 * i, so the last one, 499, reads frame 998. The read
    // positions are whole numbers, which is why exact equality holds below.
    EXPECT_EQ(AudioTest::EndOfSound(left), 500);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(i)], clip->Data()->samples[static_cast<size_t>(i * 2)]) << i;
    }
}

TEST_F(AudioRendererTest, NegativePitchPlaysBackwardsFromTheEnd) {
    const auto clip = AudioTest::RampClip(600);
    const int voice = mix->AllocateVoice();
    // With a negative pitch, start frame 0 means the end of the clip: output 0 is frame 599 and
    // output 599 is frame 0.
    mix->SetPitch(voice, -1.0f);
    mix->Start(voice, clip->Data(), 0, 0);
    device.AdvanceSamples(1024);
    const std::vector<float> left = Left();
    EXPECT_EQ(AudioTest::EndOfSound(left), 600);
    for (int i = 0; i < 600; ++i) {
        ASSERT_EQ(left[static_cast<size_t>(i)], clip->Data()->samples[static_cast<size_t>(599 - i)]) << i;
    }
}

TEST_F(AudioRendererTest, HalfPitchInterpolatesBetweenFrames) {
    const auto clip = AudioTest::RampClip(100);
    const int voice = mix->AllocateVoice();
    mix->SetPitch(voice, 0.5f);
    mix->Start(voice, clip->Data(), 0, 0);
    device.AdvanceSamples(400);
    const std::vector<float> left = Left();
    // 100 frames at half speed give 200 outputs. The last reads position 99.5, which has no
    // following frame to blend with and must still be non-zero.
    EXPECT_EQ(AudioTest::EndOfSound(left), 200);
    // Output 1 lies at position 0.5, between 0.01 and 0.02, giving 0.015. Output 2 falls on frame
    // 1 itself.
    EXPECT_FLOAT_EQ(left[1], (clip->Data()->samples[0] + clip->Data()->samples[1]) / 2.0f);
    EXPECT_FLOAT_EQ(left[2], clip->Data()->samples[1]);
}

TEST_F(AudioRendererTest, ClipAtAnotherRateIsPlayedAtItsOwnSpeed) {
    const auto clip = AudioTest::RampClip(240, 24000);
    mix->Start(mix->AllocateVoice(), clip->Data(), 0, 0);
    device.AdvanceSamples(1000);
    // 240 frames at 24000 Hz last 10 ms, which is 480 samples at the mix rate of 48000. The clip's
    // rate scales the step through it just as pitch does.
    EXPECT_EQ(AudioTest::EndOfSound(Left()), 480);
}

TEST_F(AudioRendererTest, StartFrameSkipsIntoTheClip) {
    const auto clip = AudioTest::RampClip(1000);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), 0, 400);
    // The start frame is visible as the position before any rendering. 600 of the 1000 frames are
    // left to play.
    EXPECT_EQ(mix->State(voice).position, 400);
    device.AdvanceSamples(1000);
    const std::vector<float> left = Left();
    EXPECT_EQ(left[0], clip->Data()->samples[400]);
    EXPECT_EQ(AudioTest::EndOfSound(left), 600);
}

TEST_F(AudioRendererTest, PauseHoldsThePositionAndResumeContinues) {
    const auto clip = AudioTest::RampClip(2000);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), 0, 0);
    device.AdvanceSamples(512);
    mix->Pause(voice);
    EXPECT_TRUE(mix->State(voice).paused);
    // Samples 512 to 1023 are silent and do not advance the voice. After Resume, output 1024
    // therefore carries frame 512, and the final position is 512 + 512 = 1024.
    device.AdvanceSamples(512);
    mix->Resume(voice);
    device.AdvanceSamples(512);
    const std::vector<float> left = Left();
    EXPECT_EQ(left[511], clip->Data()->samples[511]);
    EXPECT_EQ(left[600], 0.0f);
    EXPECT_EQ(left[1024], clip->Data()->samples[512]);
    EXPECT_EQ(mix->State(voice).position, 1024);
}

TEST_F(AudioRendererTest, VoicesAndGroupGainsMultiplyAndSum) {
    const auto clip = AudioTest::ConstantClip(1000, 0.5f);
    const int group = mix->AllocateGroup();
    mix->SetGroupGain(group, 0.5f);
    const int a = mix->AllocateVoice();
    const int b = mix->AllocateVoice();
    mix->SetVolume(a, 0.5f);
    mix->SetGroup(b, group);
    mix->Start(a, clip->Data(), 0, 0);
    mix->Start(b, clip->Data(), 0, 0);
    device.AdvanceSamples(512);
    // Voice a contributes 0.5 * 0.5 through its own volume and voice b the same through its
    // group's gain, so the sum is 0.5. A gain applied to the wrong voice would change it.
    EXPECT_FLOAT_EQ(Left()[100], 0.5f * 0.5f + 0.5f * 0.5f);
}

TEST_F(AudioRendererTest, GainChangeRampsAcrossOneBuffer) {
    const auto clip = AudioTest::ConstantClip(48000, 1.0f);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), 0, 0);
    device.AdvanceSamples(512);
    // The new gain is reached over samples 512 to 1023 so that the step does not click. A straight
    // ramp is near 0.047 at sample 1000, and the buffer after it is exactly silent.
    mix->SetVolume(voice, 0.0f);
    device.AdvanceSamples(1024);
    const std::vector<float> left = Left();
    EXPECT_EQ(left[511], 1.0f);
    EXPECT_GT(left[512], 0.9f);
    EXPECT_LT(left[1000], 0.1f);
    EXPECT_NEAR(left[1023], 0.0f, 0.01f);
    EXPECT_EQ(left[1100], 0.0f);
}

// State must reflect a command as soon as it is posted, or a caller asking right after Start would
// still see the old state. The start at 5000 lies beyond the 512 rendered samples, so the voice
// remains Scheduled until it is stopped.
TEST_F(AudioRendererTest, StateAnswersTheLastCommandBeforeTheAudioThreadRuns) {
    const auto clip = AudioTest::ConstantClip(1000, 0.5f);
    const int voice = mix->AllocateVoice();
    mix->Start(voice, clip->Data(), 5000, 10);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Scheduled);
    EXPECT_EQ(mix->State(voice).position, 10);
    device.AdvanceSamples(512);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Scheduled);
    mix->Stop(voice);
    EXPECT_EQ(mix->State(voice).phase, AudioRenderer::VoicePhase::Stopped);
}

TEST_F(AudioRendererTest, SlotsArePreallocatedAndRunOut) {
    for (int i = 0; i < AudioRenderer::kMaxVoices; ++i) {
        ASSERT_EQ(mix->AllocateVoice(), i);
    }
    // Running out is reported as -1, not by throwing, so callers have to check the index. A freed
    // slot can be taken again.
    EXPECT_EQ(mix->AllocateVoice(), -1);
    mix->FreeVoice(7);
    EXPECT_EQ(mix->AllocateVoice(), 7);

    // Group indices begin at 1: slot 0 is not handed out by AllocateGroup.
    for (int i = 1; i < AudioRenderer::kMaxGroups; ++i) {
        ASSERT_EQ(mix->AllocateGroup(), i);
    }
    EXPECT_EQ(mix->AllocateGroup(), -1);
}

// Everything that may allocate, such as the clips and the output buffer, is made before the
// counting scope opens. The voices differ in pitch (0.5 to 2.05), start sample, start frame and
// end, so that the renders go through many paths.
TEST_F(AudioRendererTest, RenderNeverAllocates) {
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (int i = 0; i < 32; ++i) {
        clips.push_back(AudioTest::RampClip(3000 + i * 100));
    }
    const int group = mix->AllocateGroup();
    for (int i = 0; i < 32; ++i) {
        const int voice = mix->AllocateVoice();
        mix->SetPitch(voice, 0.5f + 0.05f * static_cast<float>(i));
        mix->SetLoop(voice, i % 2 == 0);
        mix->SetGroup(voice, group);
        mix->Start(voice, clips[static_cast<size_t>(i)]->Data(), i * 37, i);
        mix->SetEndSample(voice, 20000 + i);
    }
    mix->SetGroupGain(group, 0.7f);
    std::vector<float> out(512 * AudioRenderer::kChannels);
    {
        // Command hand-over, starts, ends, loops and ramps all happen inside these renders.
        const AudioTest::AllocationScope scope;
        // 50 * 512 = 25600 samples, past the last scheduled end at 20031. The even voices loop up
        // to their end sample, while the odd ones run out of clip before it.
        for (int block = 0; block < 50; ++block) {
            mix->Render(out.data(), 512);
        }
        EXPECT_EQ(scope.Count(), 0u);
    }
}

TEST_F(AudioRendererTest, ClipDataIsKeptUntilTheAudioThreadLetsGo) {
    auto first = AudioTest::ConstantClip(48000, 0.5f);
    // A weak pointer watches the data without keeping it alive, so expiry shows when the
    // renderer's side has let go.
    const std::weak_ptr<const Engine::AudioClipData> firstData = first->Data();
    const int voice = mix->AllocateVoice();
    mix->Start(voice, first->Data(), 0, 0);
    device.AdvanceSamples(512);
    first.reset();
    const auto second = AudioTest::ConstantClip(100, 0.25f);
    mix->Start(voice, second->Data(), AudioCommand::kAsap, 0);
    // The new start is posted but not rendered, so the audio side may still be reading the old
    // samples. Collecting now must leave them alone; they may go only after a render has taken the
    // new start.
    mix->CollectRetired();
    EXPECT_FALSE(firstData.expired()) << "the audio thread has not seen the new start yet";
    device.AdvanceSamples(512);
    mix->CollectRetired();
    EXPECT_TRUE(firstData.expired());
}

TEST_F(AudioRendererTest, FullCommandRingDropsAndCounts) {
    const int voice = mix->AllocateVoice();
    // Nothing renders during the loop, so the ring is not drained and fills up. Further commands
    // are discarded and counted rather than blocking the caller. The test asks only for a count
    // above zero, not for exactly 10.
    for (size_t i = 0; i < Engine::AudioCommandQueue::kCapacity + 10; ++i) {
        mix->SetVolume(voice, 0.5f);
    }
    const uint64_t dropped = mix->DroppedCommands();
    EXPECT_GT(dropped, 0u);
    device.AdvanceSamples(512);
    mix->SetVolume(voice, 0.25f);
    EXPECT_EQ(mix->DroppedCommands(), dropped) << "the ring has room again once drained";
}

TEST_F(AudioRendererTest, VirtualClockCarriesFractionsOfASample) {
    // Each step of 1/60 s is 800 samples, but 1/60 has no exact binary form. Dropping the fraction
    // at each step could lose up to 600 samples over the run; carrying it keeps the total within
    // one sample of 480000.
    for (int frame = 0; frame < 600; ++frame) {
        device.Advance(1.0 / 60.0);
    }
    EXPECT_NEAR(static_cast<double>(mix->SamplesRendered()), 480000.0, 1.0);
    EXPECT_NEAR(mix->DspTime(), 10.0, 1.0 / 48000.0);
}

}  // namespace
