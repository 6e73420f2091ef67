// Players driven through the service and the frame loop, heard through the null device.
#include "AudioTestSupport.hpp"

#include "Vaula/Common/Containers/ClipPlayableContainer.hpp"
#include "Vaula/Common/Containers/SequencePlayableContainer.hpp"

#include <cmath>

using namespace Vaula;
using VaulaTest::Clip;
using VaulaTest::ClipContainer;
using VaulaTest::kFrameTime;
using VaulaTest::kRate;

namespace {

class ContainerPlayerTest : public VaulaTest::AudioWorld {
protected:
    // One event "Go" playing `container`, and "Halt" stopping it; `clip` in the service's pack.
    VaulaAudioService& ServiceFor(const std::shared_ptr<Common::PlayableContainer>& playable,
                                  std::vector<std::shared_ptr<Engine::AudioClip>> clips) {
        container = playable;
        auto init = InitPack({{1, VaulaTest::Event("Go", {VaulaAction(VaulaActionType::Play, playable)})},
                              {2, VaulaTest::Event("Halt", {VaulaAction(VaulaActionType::Stop, playable)})}});
        return MakeService(init, {VaulaTest::Pack("Pack", std::move(clips))});
    }
    VaulaContainerPlayer* Player(const VaulaAudioService& service) const {
        return PlayerOf(container->VaulaName(), service.gameObject().GetInstanceID());
    }

    std::shared_ptr<Common::PlayableContainer> container;
};

// A 2 s loop started at t: the next clip is scheduled for t + 2 once the clock passes t + 1,
// on the other source, and the output joins without a gap.
TEST_F(ContainerPlayerTest, LoopSchedulesTheNextClipHalfwayThroughTheCurrentOne) {
    auto loop = ClipContainer("Loop", "two");
    loop->m_Loop = true;
    VaulaAudioService& service = ServiceFor(loop, {Clip("two", 2 * kRate)});
    Frames(1);
    service.TriggerEvent(1);
    const double t = Now();
    Frames(1);
    VaulaContainerPlayer* const player = Player(service);
    ASSERT_NE(player, nullptr);
    EXPECT_DOUBLE_EQ(player->NextStartTime(), t + 2.0);
    EXPECT_DOUBLE_EQ(player->LookAheadTime, 1.0);

    while (Now() <= t + 1.0) {
        EXPECT_DOUBLE_EQ(player->NextStartTime(), t + 2.0) << "nothing new before t + 1";
        Frames(1);
    }
    const double scheduledAt = Now();  // the clock as the next frame's update sees it
    Frames(1);
    EXPECT_DOUBLE_EQ(player->NextStartTime(), t + 4.0);
    EXPECT_DOUBLE_EQ(player->LookAheadTime, (t + 4.0 - scheduledAt) * 0.5);
    EXPECT_TRUE(player->AudioSources()[0]->isPlaying());
    EXPECT_TRUE(player->AudioSources()[1]->isPlaying()) << "the next clip waits on the second source";

    Frames(200);  // past t + 4: a third clip is on
    const std::vector<float> left = Left();
    const auto start = static_cast<std::size_t>(std::lround(t * kRate));
    ASSERT_EQ(FirstSound(left), static_cast<long>(start));
    for (std::size_t i = start; i < start + 4 * kRate; ++i) {
        ASSERT_NE(left[i], 0.0f) << "gap at sample " << i;
    }
}

TEST_F(ContainerPlayerTest, PitchScalesTheDurationAndTheNextStart) {
    const auto clip = Clip("one", kRate);
    struct Case {
        float pitch;
        int startSample;
        double seconds;
    };
    const Case cases[] = {{1.0f, 0, 1.0},   {2.0f, 0, 0.5},  {0.5f, 0, 2.0},       {-2.0f, 0, 2.0},
                          {0.0f, 0, 1.0},   {1.0f, 24000, 0.5}, {2.0f, 24000, 0.25}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(VaulaContainerPlayer::CalculateClipDuration(*clip, c.pitch, c.startSample), c.seconds)
            << "pitch " << c.pitch << ", start " << c.startSample;
    }

    auto loop = ClipContainer("Fast", "two");
    loop->m_Loop = true;
    loop->m_Pitch = 2.0f;
    VaulaAudioService& service = ServiceFor(loop, {Clip("two", 2 * kRate)});
    service.TriggerEvent("Go");
    const double t = Now();
    Frames(1);
    ASSERT_NE(Player(service), nullptr);
    EXPECT_DOUBLE_EQ(Player(service)->NextStartTime(), t + 1.0) << "pitch 2 halves each clip";
    EXPECT_FLOAT_EQ(Player(service)->AudioSources()[0]->pitch(), 2.0f);
}

TEST_F(ContainerPlayerTest, StartSampleIsClampedIntoTheClip) {
    const auto clip = Clip("one", kRate);
    EXPECT_EQ(VaulaContainerPlayer::CalculateStartSample(false, 0.5f, *clip), 24000);
    EXPECT_EQ(VaulaContainerPlayer::CalculateStartSample(false, 5.0f, *clip), 47520) << "length - 0.01 s";
    EXPECT_EQ(VaulaContainerPlayer::CalculateStartSample(false, -1.0f, *clip), 0);
    const int random = VaulaContainerPlayer::CalculateStartSample(true, 0.0f, *clip);
    EXPECT_GE(random, 0);
    EXPECT_LE(random, 47520);

    const auto tiny = Clip("tiny", 240);
    try {
        VaulaContainerPlayer::CalculateStartSample(false, 0.0f, *tiny);
        FAIL() << "a clip shorter than 10 ms cannot be started";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(),
                     "[VAULA] Clip <color=yellow>tiny</color> length can't be 0.005, increase the "
                     "<color=yellow>tiny</color> length of the audio clip to at least 10ms");
    }
}

// Scheduled 0.2 s ahead with a 0.5 s fade-in: silent until the start, then a linear rise
// over 0.5 s of frame time.
TEST_F(ContainerPlayerTest, FadeInRisesFromTheScheduledStart) {
    auto clip = ClipContainer("Soft", "long");
    clip->m_DelayActive = true;
    clip->m_Delay = 0.2f;
    clip->m_FadeIn = 0.5f;
    clip->m_Volume = 0.8f;
    VaulaAudioService& service = ServiceFor(clip, {Clip("long", 3 * kRate)});
    service.TriggerEvent(1);
    const double start = Now() + 0.2;
    Frames(1);
    Engine::AudioSource& source = *Player(service)->AudioSources()[0];
    while (Now() < start) {
        EXPECT_EQ(source.volume(), 0.0f);
        Frames(1);
    }
    Frames(1);  // the routine sees the start, sets 0 and starts counting
    EXPECT_EQ(source.volume(), 0.0f);
    Frames(16);  // 16 frames = 0.25 s of the ramp
    EXPECT_NEAR(source.volume(), 0.8f * 0.5f, 1e-4f);
    Frames(16);
    EXPECT_FLOAT_EQ(source.volume(), 0.8f);
    Frames(10);
    EXPECT_FLOAT_EQ(source.volume(), 0.8f);
}

// A stop with no fade-out of its own fades the first two sources over 0.1 s, then stops them
// and ends the run; finished callbacks of exactly that type are dropped, combined ones run.
TEST_F(ContainerPlayerTest, StopFadesOutAndEndsTheRun) {
    auto loop = ClipContainer("Music", "long");
    loop->m_Loop = true;
    VaulaAudioService& service = ServiceFor(loop, {Clip("long", 3 * kRate)});
    int exactCalls = 0;
    int combinedCalls = 0;
    service.Play(loop, 7, VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING,
                 [&](const std::any&, VaulaEventCallBackType) { ++exactCalls; }, std::any());
    VaulaContainerPlayer* const player = PlayerOf("Music", 7);
    ASSERT_NE(player, nullptr);
    player->AddCallbackEvent(
        VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING | VaulaEventCallBackType::CLIP_STARTED_PLAYING,
        [&](const std::any&, const VaulaEventCallBackType type) {
            if (type == VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING) {
                ++combinedCalls;
            }
        },
        std::any());
    Frames(10);
    ASSERT_TRUE(player->IsPlaying());

    service.Stop("Music", 7);
    Frames(3);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->AudioSources()[0]->volume(), 1.0f);
    Frames(5);  // 0.125 s > 0.1 s
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->PlayStarted());
    EXPECT_EQ(exactCalls, 0);
    EXPECT_EQ(combinedCalls, 1);
    EXPECT_EQ(loop->GetPlayCount(player->gameObject()), -1) << "the run's count was reset, then removed";
}

// With no source playing there is nothing to fade: the run still ends, so the container is
// reset and the remaining finished callbacks run (once).
TEST_F(ContainerPlayerTest, StopWithNothingPlayingStillEndsTheRun) {
    auto clip = ClipContainer("Blip", "long");
    VaulaAudioService& service = ServiceFor(clip, {Clip("long", 3 * kRate)});
    int finished = 0;
    service.Play(clip, 3,
                 VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING | VaulaEventCallBackType::CLIP_STARTED_PLAYING,
                 [&](const std::any&, const VaulaEventCallBackType type) {
                     finished += type == VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING ? 1 : 0;
                 },
                 std::any());
    VaulaContainerPlayer* const player = PlayerOf("Blip", 3);
    ASSERT_NE(player, nullptr);
    for (const auto& source : player->AudioSources()) {
        source->Stop();
    }
    EXPECT_EQ(clip->GetPlayCount(player->gameObject()), 1);
    service.Stop("Blip", 3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(clip->GetPlayCount(player->gameObject()), -1);
    Frames(64 * 4);  // well past the clip's own end
    EXPECT_EQ(finished, 1) << "the cancelled delayed reset does not fire later";
}

// Two players share one continuous sequence. A stop of the player whose run has ended must
// not reset the container again: that would send the other player's run back to its start.
TEST_F(ContainerPlayerTest, StopAfterTheRunEndedLeavesAnotherPlayersRunAlone) {
    auto sequence = std::make_shared<Common::SequencePlayableContainer>("Seq");
    sequence->m_ContainerName = "Seq";
    sequence->m_PlayModeType = Common::PlayMode::Continuous;
    sequence->m_ResetPlaylist = true;
    for (const char* name : {"a", "b", "c"}) {
        auto child = ClipContainer(name, name);
        child->SetParent(sequence);
        sequence->m_Containers.push_back(child);
    }
    VaulaAudioService& service =
        ServiceFor(sequence, {Clip("a", kRate / 4), Clip("b", kRate / 4), Clip("c", kRate / 4)});
    service.playerCleanupInterval = 100.0f;  // the ended player stays listed under its key
    const auto noCallback = [](const std::any&, VaulaEventCallBackType) {};
    service.Play(sequence, 7, VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING, noCallback, std::any());
    VaulaContainerPlayer* const first = PlayerOf("Seq", 7);
    ASSERT_NE(first, nullptr);
    Frames(64 * 2);  // three clips of 0.25 s, then the delayed reset
    ASSERT_FALSE(first->RunInProgress());
    ASSERT_EQ(sequence->NextContainerIndex(), 0);

    service.Play(sequence, 8, VaulaEventCallBackType::CONTAINER_FINISHED_PLAYING, noCallback, std::any());
    VaulaContainerPlayer* const second = PlayerOf("Seq", 8);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    ASSERT_TRUE(second->RunInProgress());
    ASSERT_EQ(sequence->NextContainerIndex(), 1) << "the second run has played its first child";

    service.Stop("Seq", 7);
    EXPECT_EQ(sequence->NextContainerIndex(), 1) << "the second run goes on where it was";
    first->Stop(true);
    EXPECT_EQ(sequence->NextContainerIndex(), 1);
    EXPECT_TRUE(second->RunInProgress());
}

TEST_F(ContainerPlayerTest, AThirdSourceIsAddedWhenBothAreBusy) {
    auto clip = ClipContainer("Busy", "long");
    VaulaAudioService& service = ServiceFor(clip, {Clip("long", 3 * kRate)});
    (void)service;
    Engine::GameObject& object = Engine::GameObject::Create("Solo");
    object.AddComponent<Engine::AudioSource>();
    auto& player = object.AddComponent<VaulaContainerPlayer>();
    ASSERT_EQ(player.AudioSources().size(), 2u) << "a player has at least two sources";
    for (const auto& source : player.AudioSources()) {
        source->SetClip(Clip("x", kRate));
        source->PlayScheduled(Now() + 10.0);
    }
    Engine::AudioSource& third = player.ToggleAudioSource();
    EXPECT_TRUE(Logged("[VAULA] - Running out of audioSources. Adding a new AudioSource to the Player gameobject..."));
    EXPECT_EQ(player.AudioSources().size(), 3u);
    EXPECT_EQ(&third, player.AudioSources()[2].Get());
    EXPECT_EQ(&player.ToggleAudioSource(), &third) << "the new source is free";
}

TEST_F(ContainerPlayerTest, PlayingWhileAlreadyPlayingIsDropped) {
    auto clip = ClipContainer("Once", "long");
    VaulaAudioService& service = ServiceFor(clip, {Clip("long", 3 * kRate)});
    service.Play(clip, service.gameObject());
    VaulaContainerPlayer* const player = Player(service);
    ASSERT_NE(player, nullptr);
    player->Play();
    EXPECT_TRUE(Logged(
        "[VAULA] - Requests to play while container is already playing are dropped. (gameobject: Player"));
}

}  // namespace
