// The container tree on its own: weighted choice, loops, sequences, delays, cooldowns and
// the per-object counts, asked directly for play handles.
#include "AudioTestSupport.hpp"

#include "Engine/Random.hpp"
#include "Vaula/Common/Containers/GroupContainer.hpp"
#include "Vaula/Common/Containers/RandomPlayableContainer.hpp"
#include "Vaula/Common/Containers/SequencePlayableContainer.hpp"

using namespace Vaula::Common;
using VaulaTest::ClipContainer;

namespace {

// Containers are asked for handles directly here, with no service or player in between. The object
// go stands in for a playing object: containers keep their play counts per object, so the tests
// pass the same one to Play and ResetContainer to stay within one run.
class ContainerTest : public VaulaTest::AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        go = &Engine::GameObject::Create("Player");
    }

    // Child i plays the clip "clip" plus i, so the clip name in a handle tells which entry was
    // drawn. The weights are stored as given, zero and negative ones included. OnEnable is called
    // by hand once all the entries are in place.
    std::shared_ptr<RandomPlayableContainer> Random(const std::vector<int>& weights) {
        auto random = std::make_shared<RandomPlayableContainer>("Random");
        for (std::size_t i = 0; i < weights.size(); ++i) {
            auto child = ClipContainer("Child" + std::to_string(i), "clip" + std::to_string(i));
            child->SetParent(random);
            random->data.push_back({weights[i], child});
        }
        random->OnEnable();
        return random;
    }

    Engine::GameObject* go = nullptr;
};

// Each entry is drawn in proportion to its weight: the second of (3, 1) a quarter of the time.
TEST_F(ContainerTest, WeightedRandomDrawsInProportionToTheWeights) {
    struct Case {
        std::vector<int> weights;
        std::vector<double> expected;
    };
    // A negative weight has to count as zero: summed as it stands, {-4, 1} would give a total of
    // -3 and no usable range to draw from.
    const Case cases[] = {
        {{3, 1}, {0.75, 0.25}},
        {{1, 3}, {0.25, 0.75}},
        {{0, 5}, {0.0, 1.0}},
        {{2, 0, 2}, {0.5, 0.0, 0.5}},
        {{-4, 1}, {0.0, 1.0}},
    };
    // With 40000 draws the standard deviation of a share is at most 0.0025 (at a share of 0.5), so
    // the tolerance of 0.015 is six deviations wide. Fewer draws would need a wider tolerance to
    // keep the test from failing by chance.
    constexpr int kDraws = 40000;
    for (const Case& c : cases) {
        const auto random = Random(c.weights);
        std::vector<int> counts(c.weights.size(), 0);
        for (int i = 0; i < kDraws; ++i) {
            ++counts[static_cast<std::size_t>(random->WeightedRandom())];
        }
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_NEAR(counts[i] / static_cast<double>(kDraws), c.expected[i], 0.015)
                << "weights case, entry " << i;
            if (c.expected[i] == 0.0) {
                EXPECT_EQ(counts[i], 0) << "a zero weight is never drawn";
            }
        }
    }
    EXPECT_EQ(Random({0, 0})->WeightedRandom(), 0) << "no weight at all: the first entry stands in";
    // Without entries there is no index to fall back on, so the result is -1, not 0. Callers have
    // to check for it before indexing.
    EXPECT_EQ(RandomPlayableContainer("Empty").WeightedRandom(), -1);
}

TEST_F(ContainerTest, AvoidRepeatAlternatesBetweenTwoEqualChildren) {
    const auto random = Random({1, 1});
    random->SetAvoidRepeat(true);
    // Empty at first, so the first play passes the comparison whichever child is drawn.
    std::string last;
    for (int i = 0; i < 20; ++i) {
        const PlayHandle handle = random->Play(*go);
        ASSERT_TRUE(handle.clipName);
        EXPECT_NE(*handle.clipName, last) << "play " << i;
        last = *handle.clipName;
    }
}

// Only a recently played child has a chance: the redraw gives up and takes the oldest one.
TEST_F(ContainerTest, AvoidRepeatEndsWhenOnlyRecentChildrenCanBeDrawn) {
    // The zero weight leaves child 0 as the sole possible draw. From the second play on, each
    // redraw hits a recent child, so the search has to give up or it would never return.
    const auto random = Random({1, 0});
    random->SetAvoidRepeat(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(random->Play(*go).clipName, "clip0");
    }
    // Three plays of the same child leave one entry: a replay moves the child within the recent
    // list and does not add it a second time.
    EXPECT_EQ(random->LastContainersPlayed(), std::vector<int>{0});

    const auto single = Random({1});
    single->SetAvoidRepeat(true);
    EXPECT_EQ(single->Play(*go).clipName, "clip0");
    EXPECT_EQ(single->Play(*go).clipName, "clip0");
    EXPECT_TRUE(single->LastContainersPlayed().empty()) << "one entry keeps no recent list";
}

// Weights {1, 1, 0}: once both drawable children are recent, every draw lands in the recent
// list and the fallback decides. It must take the one played longer ago, not the one just
// played, and a replayed child must become the most recent one.
TEST_F(ContainerTest, AvoidRepeatFallbackDoesNotLockOntoOneChild) {
    const auto random = Random({1, 1, 0});
    random->SetAvoidRepeat(true);
    std::vector<std::string> played;
    for (int i = 0; i < 12; ++i) {
        const PlayHandle handle = random->Play(*go);
        ASSERT_TRUE(handle.clipName);
        played.push_back(*handle.clipName);
    }
    for (std::size_t i = 1; i < played.size(); ++i) {
        EXPECT_NE(played[i], played[i - 1]) << "play " << i << " repeats the one before";
        EXPECT_NE(played[i], "clip2") << "a zero weight is never played";
    }
    // The loop above has ruled out clip2, so the last clip is clip0 or clip1, and 1 - last is the
    // other drawable child. If the run ended on clip0, the list must read {1, 0}.
    const int last = played.back() == "clip0" ? 0 : 1;
    EXPECT_EQ(random->LastContainersPlayed(), (std::vector<int>{1 - last, last})) << "oldest first";
}

// hasMoreToPlay is judged after the play has been counted: with three loops, plays one and two
// report more to come and the third does not.
TEST_F(ContainerTest, ClipLoopsCountPlaysPerRun) {
    const auto clip = ClipContainer("Loop", "x");
    clip->m_Loop = true;
    clip->m_NumLoopsOn = true;
    clip->m_NumLoops = 3;
    EXPECT_TRUE(clip->Play(*go).hasMoreToPlay);
    EXPECT_TRUE(clip->Play(*go).hasMoreToPlay);
    EXPECT_FALSE(clip->Play(*go).hasMoreToPlay);

    clip->m_NumLoops = 0;
    // The reset starts a new run, so the plays counted so far do not weigh on the new NumLoops
    // value.
    clip->ResetContainer(*go);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(clip->Play(*go).hasMoreToPlay) << "NumLoops 0 loops without end";
    }
    clip->m_NumLoops = -1;
    clip->ResetContainer(*go);
    EXPECT_FALSE(clip->Play(*go).hasMoreToPlay) << "NumLoops -1 plays once";
}

TEST_F(ContainerTest, SequenceStepsThroughItsChildrenAndWraps) {
    auto sequence = std::make_shared<SequencePlayableContainer>("Seq");
    for (int i = 0; i < 3; ++i) {
        sequence->m_Containers.push_back(ClipContainer("S" + std::to_string(i), "s" + std::to_string(i)));
    }
    std::vector<std::string> played;
    for (int i = 0; i < 4; ++i) {
        const PlayHandle handle = sequence->Play(*go);
        EXPECT_FALSE(handle.hasMoreToPlay) << "a step run ends after one child";
        // Ending the run leaves the position in the list alone, as m_ResetPlaylist is not set yet.
        // That is why the next play goes on with the following child, and the fourth wraps round
        // to s0.
        sequence->ResetContainer(*go);
        played.push_back(*handle.clipName);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"s0", "s1", "s2", "s0"}));

    // Continuous: all three children in one run; with ResetPlaylist the next run starts over.
    sequence->m_PlayModeType = PlayMode::Continuous;
    // The four step plays have left the position at s1, so this run goes s1, s2, s0. It ends
    // because three children have been played, not because the end of the list is reached. Without
    // m_ResetPlaylist the run after it would start at s1 again; with it, the reset goes back to
    // s0.
    sequence->m_ResetPlaylist = true;
    EXPECT_TRUE(sequence->Play(*go).hasMoreToPlay);   // s1
    EXPECT_TRUE(sequence->Play(*go).hasMoreToPlay);   // s2
    EXPECT_FALSE(sequence->Play(*go).hasMoreToPlay);  // s0: three children counted
    sequence->ResetContainer(*go);
    EXPECT_EQ(sequence->Play(*go).clipName, "s0");
}

TEST_F(ContainerTest, RandomContinuousRunCountsFinishedChildren) {
    const auto random = Random({1, 1});
    random->m_PlayModeType = PlayMode::Continuous;
    EXPECT_TRUE(random->Play(*go).hasMoreToPlay);
    EXPECT_FALSE(random->Play(*go).hasMoreToPlay) << "as many finished children as entries";
    // The finished run leaves nothing behind in the count, although no reset is called: two
    // entries times two loops still give four plays, not two.
    random->m_Loop = true;
    random->m_NumLoopsOn = true;
    random->m_NumLoops = 2;
    // Starts at 1 because the play that ends the loop returns false and is not counted in the
    // body.
    int plays = 1;
    while (random->Play(*go).hasMoreToPlay) {
        ++plays;
    }
    EXPECT_EQ(plays, 4) << "NumLoops times as many";
}

// Both playlists hand the cooldown on through the child played last and list the clip
// names of every child, skipping empty slots.
TEST_F(ContainerTest, PlaylistsPassCooldownAndClipNamesThroughTheirChildren) {
    auto sequence = std::make_shared<SequencePlayableContainer>("Seq");
    sequence->m_Containers = {ClipContainer("S0", "s0"), ClipContainer("S1", "s1"), nullptr};
    sequence->m_Containers[1]->m_OverrideParentCooldown = true;
    sequence->m_Containers[1]->m_CoolDown = 0.5f;
    // Nothing has been played yet, so the sequence asks S0. Neither of them overrides, and the 7.0
    // comes back unchanged; the 0.5 on S1 has no say while S1 is not the current child.
    EXPECT_FLOAT_EQ(sequence->GetDownStreamCoolDown(7.0f), 7.0f) << "S0 takes what comes from above";
    sequence->m_OverrideParentCooldown = true;
    sequence->m_CoolDown = 2.0f;
    EXPECT_FLOAT_EQ(sequence->GetDownStreamCoolDown(7.0f), 2.0f);
    (void)sequence->Play(*go);
    (void)sequence->Play(*go);
    // Two plays have made S1 the child played last. The value is replaced on the way down: 7.0
    // from above, 2.0 from the sequence, 0.5 from S1.
    EXPECT_FLOAT_EQ(sequence->GetDownStreamCoolDown(7.0f), 0.5f) << "S1 overrides its parent";
    EXPECT_EQ(sequence->GetAllClipNamesInContainer(), (std::vector<std::string>{"s0", "s1"}));

    // The weights {0, 1} make the draw certain. Before the play the override on child 1 has no
    // effect; after it, child 1 is the one asked.
    const auto random = Random({0, 1});
    random->data[1].playableContainer->m_OverrideParentCooldown = true;
    random->data[1].playableContainer->m_CoolDown = 0.5f;
    EXPECT_FLOAT_EQ(random->GetDownStreamCoolDown(7.0f), 7.0f);
    (void)random->Play(*go);
    EXPECT_FLOAT_EQ(random->GetDownStreamCoolDown(7.0f), 0.5f);
    random->data.push_back({1, nullptr});
    EXPECT_EQ(random->GetAllClipNamesInContainer(), (std::vector<std::string>{"clip0", "clip1"}));
}

TEST_F(ContainerTest, DelayAppliesToTheFirstClipOfEachRunOnly) {
    const auto clip = ClipContainer("Delayed", "x");
    clip->m_Loop = true;
    clip->m_DelayActive = true;
    clip->m_Delay = 2.0f;
    // The first argument is the time from which the clip may start: 10 + 2 = 12 for the first
    // clip. The looped clip after it keeps its 13, since another delay would open a gap between
    // the loops.
    EXPECT_DOUBLE_EQ(clip->Play(10.0, *go).scheduledStartTime, 12.0);
    EXPECT_DOUBLE_EQ(clip->Play(13.0, *go).scheduledStartTime, 13.0);
    clip->ResetContainer(*go);
    EXPECT_DOUBLE_EQ(clip->Play(20.0, *go).scheduledStartTime, 22.0) << "a new run is delayed again";
}

TEST_F(ContainerTest, ResetPlayCountClearsEveryOtherObject) {
    const auto clip = ClipContainer("Shared", "x");
    Engine::GameObject& other = Engine::GameObject::Create("Other");
    clip->IncreasePlayCount(other);
    clip->IncreasePlayCount(*go);
    clip->ResetPlayCount(*go);
    // -1 means that no count is held for the object, while 0 is a count that has been set back.
    // The reset drops the entry for the other object and keeps the one for go.
    EXPECT_EQ(clip->GetPlayCount(other), -1);
    EXPECT_EQ(clip->GetPlayCount(*go), 0);
}

TEST_F(ContainerTest, GroupsMixDownTheTreeAndFoldersEndIt) {
    auto folder = std::make_shared<Vaula::Editor::FolderContainer>("Folder");
    auto group = std::make_shared<Vaula::Editor::GroupContainer>("Group");
    group->SetParent(folder);
    group->m_Volume = 0.5f;
    group->m_Pitch = 2.0f;
    group->m_CoolDown = 3.0f;
    auto inner = std::make_shared<Vaula::Editor::GroupContainer>("Inner");
    inner->SetParent(group);
    inner->m_Volume = 0.5f;
    const auto clip = ClipContainer("Leaf", "x");
    clip->SetParent(inner);
    clip->m_Volume = 0.8f;

    // The product covers the parents and leaves out the container's own setting: 0.5 * 0.5 = 0.25,
    // not 0.2 with the clip's 0.8. The same holds for the group below, whose own 0.5 does not show
    // in its 1.0.
    EXPECT_FLOAT_EQ(clip->GetCumulativeVolume(), 0.25f);
    EXPECT_FLOAT_EQ(clip->GetCumulativePitch(), 2.0f);
    EXPECT_FLOAT_EQ(group->GetCumulativeVolume(), 1.0f) << "a folder parent ends the product";
    EXPECT_FLOAT_EQ(clip->RuntimeCoolDown(), 3.0f) << "the topmost mixable container's cooldown";
    clip->m_OverrideParentCooldown = true;
    clip->m_CoolDown = 0.25f;
    EXPECT_FLOAT_EQ(clip->RuntimeCoolDown(), 0.25f);
}

// PlayStartTime starts at 0: a container whose cooldown is C cannot play before the clock reaches C.
TEST_F(ContainerTest, CooldownCountsFromTheLastStampOnTheAudioClock) {
    const auto clip = ClipContainer("Cool", "x");
    clip->m_CoolDown = 0.5f;
    EXPECT_TRUE(clip->IsCoolingDown());
    // A frame lasts 1/64 s, so 33 frames are 0.515625 s, while 32 would end exactly on the
    // cooldown.
    Frames(33);  // the clock is past 0.5 s
    EXPECT_FALSE(clip->IsCoolingDown());
    clip->SetPlayStartTime(Now());
    EXPECT_TRUE(clip->IsCoolingDown());
}

}  // namespace
