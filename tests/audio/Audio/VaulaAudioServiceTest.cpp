// The event service: triggering, the drain, packs, the active-player table, the pool and
// its clean-up, and the debug flags.
#include "AudioTestSupport.hpp"

#include "Engine/PlayerPrefs.hpp"

#include <cmath>

using namespace Vaula;
using VaulaTest::Clip;
using VaulaTest::ClipContainer;
using VaulaTest::Event;
using VaulaTest::kRate;
using VaulaTest::Pack;

namespace {

// Holds the parts that most tests need: a short clip container, an event playing it and a pack
// with its clip. The service is not made here, because each test chooses its own init pack and the
// packs loaded with it.
class VaulaAudioServiceTest : public VaulaTest::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        // The container knows its clip by name. It can be heard once a loaded pack holds a clip
        // called "beep", which is why the two names have to agree.
        beep = ClipContainer("Beep", "beep");
        play = Event("PlayBeep", {VaulaAction(VaulaActionType::Play, beep)});
        // "beep" lasts 0.1 s and is over within a few frames; "long" lasts 3 s, for tests that
        // need a player to be still sounding when they act on it.
        pack = Pack("Pack", {Clip("beep", kRate / 10), Clip("long", 3 * kRate)});
    }

    std::shared_ptr<Common::ClipPlayableContainer> beep;
    std::shared_ptr<VaulaEvent> play;
    std::shared_ptr<VaulaSoundPack> pack;
};

TEST_F(VaulaAudioServiceTest, CreationBuildsThePoolUnderAPoolChild) {
    VaulaAudioService& service = MakeService(nullptr);
    Engine::Transform* const pool = service.transform().Find("Pool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->childCount(), 10u);
    EXPECT_EQ(pool->GetChild(0).gameObject().name(), "Player");
    EXPECT_EQ(service.IdlePlayerCount(), 10u);
    EXPECT_FALSE(service.vaulaVeskConsole().LogMissingEvents());
}

// Triggered events wait for the drain after the frame's updates; the clip is heard from
// the sample of the clock at the drain.
TEST_F(VaulaAudioServiceTest, TriggerByIdAndByNamePlaysAtTheNextDrain) {
    VaulaAudioService& service = MakeService(InitPack({{41, play}}), {pack});
    Frames(2);
    service.TriggerEvent(41);
    EXPECT_EQ(service.QueuedEventCount(), 1u);
    EXPECT_EQ(service.ActivePlayerCount(), 0) << "nothing runs at trigger time";
    // The clock is read before the frame runs, which is the value the drain sees. The first sample
    // is therefore expected at exactly this time, not one frame later.
    const double at = Now();
    Frames(1);
    EXPECT_EQ(service.QueuedEventCount(), 0u);
    EXPECT_EQ(service.ActivePlayerCount(), 1);
    EXPECT_NE(PlayerOf("Beep", service.gameObject().GetInstanceID()), nullptr) << "keyed by the service's object";

    // 20 frames are 0.3125 s, longer than the 0.1 s clip, so there is silence before the second
    // play and its start can be found in the output.
    Frames(20);
    service.TriggerEvent("PlayBeep");
    const double second = Now();
    Frames(1);
    const std::vector<float> left = Left();
    EXPECT_EQ(FirstSound(left), std::lround(at * kRate));
    EXPECT_EQ(left[static_cast<std::size_t>(std::lround(at * kRate) + kRate / 10)], 0.0f) << "the clip is 0.1 s";
    // The search begins at the first sample after the end of the first clip; from any earlier
    // sample it would find the first clip again.
    EXPECT_EQ(FirstSound(left, static_cast<std::size_t>(std::lround(at * kRate) + kRate / 10)),
              std::lround(second * kRate));
}

TEST_F(VaulaAudioServiceTest, UnknownEventsAreLoggedVerbatimAndNotQueued) {
    VaulaAudioService& service = MakeService(InitPack({{41, play}}), {pack});
    service.TriggerEvent(99);
    service.TriggerEvent("Nope");
    EXPECT_EQ(service.QueuedEventCount(), 0u);
    EXPECT_TRUE(Logged("[VAULA]- Can't trigger the Vaula Event: <color=red>99</color>. Event not found"));
    EXPECT_TRUE(Logged("[VAULA]- Can't trigger the Vaula Event: <color=red>Nope</color>. Event not found"));
    EXPECT_EQ(logs.size(), 2u) << "with the flags off only the error is written";

    service.vaulaVeskConsole().SetLogMissingEvents(true);
    service.vaulaVeskConsole().SetLogReceivedAndHandledEvents(true);
    service.TriggerEvent(98);
    service.TriggerEvent(41);
    EXPECT_TRUE(Logged("[VAULA] - Event 98 not found in the currently loaded events! Make sure it is included in "
                       "one of the loaded sound packs."));
    // No frame runs in this test, so this line is written when the event is triggered and not when
    // it is drained.
    EXPECT_TRUE(Logged("[VAULA] - Event 41 received. It will be handled by the AudioService"));
}

TEST_F(VaulaAudioServiceTest, AnEventWithAnActionWithoutContainerRunsNone) {
    // The valid action stands first on purpose: if the containers were checked one by one while
    // the actions run, Beep would already be playing when the null is met. The whole event has to
    // be checked beforehand.
    auto bad = Event("Bad", {VaulaAction(VaulaActionType::Play, beep), VaulaAction(VaulaActionType::Play, nullptr)});
    auto empty = Event("Empty", {});
    VaulaAudioService& service = MakeService(InitPack({{1, bad}, {2, empty}}), {pack});
    service.TriggerEvent(1);
    service.TriggerEvent(2);
    Frames(1);
    EXPECT_EQ(service.ActivePlayerCount(), 0);
    EXPECT_TRUE(Logged("[VAULA]- <color=red>Bad</color> has no assigned container"));
    EXPECT_TRUE(Logged("[VAULA]- <color=red>Empty</color> has no actions"));
}

// A failure inside an event's actions ends that frame's drain; what was queued after it
// runs at the next drain.
TEST_F(VaulaAudioServiceTest, AFailingEventLeavesTheRestQueuedForTheNextFrame) {
    auto tiny = ClipContainer("Tiny", "tiny");
    auto failing = Event("Failing", {VaulaAction(VaulaActionType::Play, tiny)});
    // 100 samples are about 2 ms, below the 10 ms that a clip needs to be started, so playing it
    // throws.
    pack->clips.push_back(Clip("tiny", 100));
    VaulaAudioService& service = MakeService(InitPack({{1, failing}, {2, play}}), {pack});
    service.TriggerEvent(1);
    service.TriggerEvent(2);
    Frames(1);
    // The one event left is the second. The failing event has already been taken off the queue; if
    // it stayed at the front, it would fail again in each frame and block everything behind it.
    EXPECT_EQ(service.QueuedEventCount(), 1u);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const VaulaTest::LogLine& line) {
        return line.text.find("length can't be") != std::string::npos;
    }));
    Frames(1);
    EXPECT_EQ(service.QueuedEventCount(), 0u);
    EXPECT_NE(PlayerOf("Beep", service.gameObject().GetInstanceID()), nullptr);
}

TEST_F(VaulaAudioServiceTest, CooldownRefusesASecondPlayInTheSameFrame) {
    beep->m_CoolDown = 0.25f;
    VaulaAudioService& service = MakeService(InitPack({{1, play}}), {pack});
    service.TriggerEvent(1);
    Frames(1);
    EXPECT_EQ(service.ActivePlayerCount(), 0) << "the clock has not reached the cooldown yet";
    // 20 frames are 0.3125 s, enough to pass the cooldown of 0.25 s.
    Frames(20);
    service.TriggerEvent(1);
    // Both events run in the same drain. The first play stamps the container with the current
    // clock, so the second finds that no time has passed and is refused.
    service.TriggerEvent(1);
    Frames(1);
    EXPECT_EQ(service.ActivePlayerCount(), 1) << "the first play stamped the container";
    Frames(20);
    service.TriggerEvent(1);
    Frames(1);
    // The first player has finished its 0.1 s clip but is still listed: only 43 frames, about 0.67
    // s, have run, and the clean-up has not come round yet.
    EXPECT_EQ(service.ActivePlayerCount(), 2);
}

TEST_F(VaulaAudioServiceTest, StopAndResetAddressTheirTargetStopAllEveryTarget) {
    auto music = ClipContainer("Music", "long");
    auto start = Event("Start", {VaulaAction(VaulaActionType::Play, music)});
    auto stop = Event("Stop", {VaulaAction(VaulaActionType::Stop, music)});
    auto stopAll = Event("StopAll", {VaulaAction(VaulaActionType::StopAll, music)});
    VaulaAudioService& service = MakeService(InitPack({{1, start}, {2, stop}, {3, stopAll}}), {pack});
    Engine::GameObject& a = Engine::GameObject::Create("A");
    Engine::GameObject& b = Engine::GameObject::Create("B");
    service.TriggerEvent(1, a);
    service.TriggerEvent(1, b);
    Frames(1);
    // Players are listed by container name and by the object that triggered the event, so the same
    // container has a separate player for A and for B.
    VaulaContainerPlayer* const playerA = PlayerOf("Music", a.GetInstanceID());
    VaulaContainerPlayer* const playerB = PlayerOf("Music", b.GetInstanceID());
    ASSERT_TRUE(playerA && playerB);
    service.TriggerEvent(2, a);
    // 10 frames are about 0.16 s, which covers the fade-out of 0.1 s used when the stop has none
    // of its own. Checked sooner, the player would still be playing.
    Frames(10);
    EXPECT_FALSE(playerA->IsPlaying());
    EXPECT_TRUE(playerB->IsPlaying());
    service.Stop("Music");  // the key with -1: nobody
    Frames(10);
    EXPECT_TRUE(playerB->IsPlaying());
    // Triggered without a target object, StopAll still reaches the player that was started for B.
    service.TriggerEvent(3);
    Frames(10);
    EXPECT_FALSE(playerB->IsPlaying());
}

// Removing a pack unmaps its clip names, also those another loaded pack mapped since.
TEST_F(VaulaAudioServiceTest, RemovingAPackUnmapsItsClipNames) {
    auto other = Pack("Other", {Clip("beep", kRate)});
    VaulaAudioService& service = MakeService(InitPack({{1, play}}));
    service.AddSoundPack(pack);
    service.AddSoundPack(other);
    // Neither the repeated pack nor the null one is added, so two packs remain loaded.
    service.AddSoundPack(other);
    service.AddSoundPack(nullptr);
    EXPECT_EQ(service.LoadedSoundPacks().size(), 2u);
    EXPECT_EQ(service.GetClipUsingName("beep"), other->clips[0]) << "the later pack's clip wins";

    service.RemoveSoundPack(other);
    EXPECT_EQ(service.LoadedSoundPacks().size(), 1u);
    EXPECT_NE(service.GetClipUsingName("long"), nullptr);
    // The first pack is still loaded and has a "beep" of its own, but the name is not mapped back
    // to it, so the play finds no clip.
    service.TriggerEvent(1);
    Frames(1);
    EXPECT_TRUE(Logged("[VAULA]- Cannot find any loaded clip with the name beep. Make sure its SoundPack is loaded "
                       "prior to using it"));
    // The player is taken from the pool and listed before the missing clip matters, so PlayerOf
    // finds it here even though it is silent.
    EXPECT_FALSE(PlayerOf("Beep", service.gameObject().GetInstanceID())->IsPlaying()) << "nothing plays";
}

// With the default interval, the clean-up first runs in the frame in which more than one
// second of frame time has gathered; idle players then go back to the pool.
TEST_F(VaulaAudioServiceTest, IdlePlayersReturnToThePoolOnceASecond) {
    VaulaAudioService& service = MakeService(InitPack({{1, play}}), {pack});
    service.TriggerEvent(1);
    Frames(1);
    EXPECT_EQ(service.ActivePlayerCount(), 1);
    EXPECT_EQ(service.IdlePlayerCount(), 9u);
    Frames(63);  // 64 frames: exactly 1 s, not more
    EXPECT_EQ(service.ActivePlayerCount(), 1);
    Frames(1);
    EXPECT_EQ(service.ActivePlayerCount(), 0);
    EXPECT_EQ(service.IdlePlayerCount(), 10u);
    // The key goes together with its last player, so the table does not keep empty entries.
    EXPECT_EQ(VaulaAudioService::ActivePlayerKeyCount(), 0u);

    service.TriggerEvent(1);
    Frames(1);
    // Together with the frame of the trigger this makes 65 frames, again just over one second
    // since the last clean-up.
    Frames(64);  // the next clean-up, one interval later
    EXPECT_EQ(service.ActivePlayerCount(), 0);
}

TEST_F(VaulaAudioServiceTest, ThePoolGrowsPastItsSize) {
    auto music = ClipContainer("Music", "long");
    auto start = Event("Start", {VaulaAction(VaulaActionType::Play, music)});
    VaulaAudioService& service = MakeService(InitPack({{1, start}}), {pack});
    // All eleven plays have the same container and object, and so the same key, yet each one takes
    // a player of its own. The eleventh finds the pool of ten empty.
    for (int i = 0; i < 11; ++i) {
        service.TriggerEvent(1);
    }
    Frames(1);
    EXPECT_EQ(service.ActivePlayerCount(), 11);
    EXPECT_EQ(service.IdlePlayerCount(), 0u);
    Engine::Transform* const pool = service.transform().Find("Pool");
    ASSERT_EQ(pool->childCount(), 11u);
    EXPECT_EQ(pool->GetChild(10).gameObject().name(), "VaulaContainerPlayer(Clone)")
        << "a player made past the pool's size keeps the engine's name";
    EXPECT_EQ(PlayerOf("Music", service.gameObject().GetInstanceID())->AudioService(), &service);

    // 256 frames are 4 s: 3 s for the clips, and one more so that a clean-up falls after their
    // end.
    Frames(64 * 4);  // the 3 s clips end and the players go back
    EXPECT_EQ(service.IdlePlayerCount(), 11u);
}

TEST_F(VaulaAudioServiceTest, DebugFlagsAreWrittenAsStoredSettings) {
    VaulaAudioService& service = MakeService(nullptr);
    VaulaVeskConsole& flags = service.vaulaVeskConsole();
    const struct {
        void (VaulaVeskConsole::*set)(bool);
        bool (VaulaVeskConsole::*get)() const;
        const char* key;
    } cases[] = {
        {&VaulaVeskConsole::SetLogMissingEvents, &VaulaVeskConsole::LogMissingEvents, "Vaula.LogMissingEvents"},
        {&VaulaVeskConsole::SetLogReceivedAndHandledEvents, &VaulaVeskConsole::LogReceivedAndHandledEvents,
         "Vaula.LogReceivedAndHandledEvents"},
        {&VaulaVeskConsole::SetLogVaulaContainerPlayerDebug, &VaulaVeskConsole::LogVaulaContainerPlayerDebug,
         "Vaula.LogVaulaContainerPlayerDebug"},
    };
    // Each flag is switched on and then off, so a setter that writes just one of the two values is
    // caught.
    for (const auto& c : cases) {
        (flags.*c.set)(true);
        EXPECT_TRUE((flags.*c.get)());
        // The default of -1 tells a key that was never written apart from a stored 0.
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(c.key, -1), 1) << c.key;
        (flags.*c.set)(false);
        EXPECT_EQ(Engine::PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
    }
}

TEST_F(VaulaAudioServiceTest, PlayerDebugLogDescribesTheSchedule) {
    VaulaAudioService& service = MakeService(InitPack({{1, play}}), {pack});
    service.vaulaVeskConsole().SetLogVaulaContainerPlayerDebug(true);
    service.TriggerEvent(1);
    Frames(1);
    // No frame has run before the trigger, so the clip starts at clock 0 and the next start is 0 +
    // 0.1. LookAheadTime is half of the time left until then, 0.05.
    EXPECT_TRUE(Logged("[VAULA] - Playing an instance of Beep - clip duration: 0.1, m_NextStartTime: 0.1, "
                       "timeSamples: 0, LookAheadTime : 0.05"));
}

TEST_F(VaulaAudioServiceTest, IdHashFollowsTheNameAndTheObject) {
    using Key = VaulaAudioService::IdHash;
    EXPECT_EQ((Key{"a", 3}), (Key{"a", 3}));
    EXPECT_NE((Key{"a", 3}), (Key{"a", 4}));
    EXPECT_NE((Key{"a", 3}), (Key{"b", 3}));
    EXPECT_EQ((Key{"a", 3}).GetHashCode(), (Key{"a", 3}).GetHashCode());
    // Raising the object id from 3 to 4 raises the hash by one. The difference is taken in
    // unsigned arithmetic, which wraps round, since a signed subtraction could overflow.
    EXPECT_EQ(static_cast<unsigned>((Key{"a", 4}).GetHashCode()) - static_cast<unsigned>((Key{"a", 3}).GetHashCode()),
              1u);
}

}  // namespace
