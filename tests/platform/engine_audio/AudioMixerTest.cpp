// Mixer groups, their lookup by path and the exposed volume parameters.
#include "Engine/AudioMixer.hpp"

#include "Runtime/Exceptions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::AudioMixer;
using Engine::AudioMixerGroup;

namespace {

// Builds a small tree of mixer groups and checks how the mixer names, finds and drives them. SetUp
// runs before each test on a fresh mixer, adding parents before children because AddGroup takes
// the parent as a pointer. The tests then look groups up by partial path, read and write volumes
// through exposed names, and provoke refusals. Bad lookups and values return false, while mistakes
// in building the tree throw.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        music = mixer->AddGroup("Music", mixer->masterGroup());
        sound = mixer->AddGroup("Sound", mixer->masterGroup());
        stingers = mixer->AddGroup("Stingers", music);
        mute = mixer->AddGroup("Mute", sound);
        mixer->ExposeVolume("MusicVolume", music);
        mixer->ExposeVolume("SoundVolume", sound);
    }

    // Keeps the order in which the mixer returns the groups, so comparisons check order as well as
    // content. Stingers is added after Sound, yet is expected before it, because a group's subtree
    // is listed before its next sibling.
    std::vector<std::string> Paths(const std::string& subPath) const {
        std::vector<std::string> paths;
        for (const auto& group : mixer->FindMatchingGroups(subPath)) {
            paths.push_back(group->path());
        }
        return paths;
    }

    std::shared_ptr<AudioMixer> mixer = AudioMixer::Create("GameMixer");
    std::shared_ptr<AudioMixerGroup> music, sound, stingers, mute;
};

TEST_F(AudioMixerTest, GroupsKnowTheirPathParentAndMixer) {
    EXPECT_EQ(mixer->masterGroup()->name(), "Master");
    EXPECT_EQ(stingers->path(), "Master/Music/Stingers");
    EXPECT_EQ(stingers->parent(), music);
    EXPECT_EQ(stingers->audioMixer(), mixer);
    EXPECT_EQ(mixer->masterGroup()->parent(), nullptr);
}

struct FindCase {
    const char* subPath;
    std::vector<std::string> paths;
};

// AudioMixerTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FindMatchingGroupsTest : public AudioMixerTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindMatchingGroupsTest, MatchesWholeNamesAndTheGroupsBeneath) {
    EXPECT_EQ(Paths(GetParam().subPath), GetParam().paths);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindMatchingGroupsTest,
    ::testing::Values(
        FindCase{"Master",
                 {"Master", "Master/Music", "Master/Music/Stingers", "Master/Sound", "Master/Sound/Mute"}},
        FindCase{"Music", {"Master/Music", "Master/Music/Stingers"}},
        FindCase{"Master/Sound", {"Master/Sound", "Master/Sound/Mute"}},
        FindCase{"Mute", {"Master/Sound/Mute"}},
        FindCase{"Sound/Mute", {"Master/Sound/Mute"}},
        FindCase{"Mus", {}},            // part of a name is no match
        FindCase{"music", {}},          // names are case-sensitive
        FindCase{"Music/Mute", {}},     // not a path of this mixer
        FindCase{"", {"Master", "Master/Music", "Master/Music/Stingers", "Master/Sound", "Master/Sound/Mute"}}));

TEST_F(AudioMixerTest, ExposedVolumesStartAtZeroDecibelsAndKeepWhatIsSet) {
    // The 99 shows that GetFloat really writes the 0 dB default instead of just returning true.
    float value = 99.0f;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, 0.0f);
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -120.0f));
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -120.0f);
    EXPECT_EQ(music->volume(), -120.0f);
    EXPECT_EQ(sound->volume(), 0.0f);
}

TEST_F(AudioMixerTest, UnknownParametersAndNonFiniteValuesAreRefused) {
    float value = 7.0f;
    EXPECT_FALSE(mixer->GetFloat("Volume", value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_FALSE(mixer->SetFloat("Volume", -3.0f));
    // A stored NaN would fail the comparison with 0 below, as NaN equals nothing.
    EXPECT_FALSE(mixer->SetFloat("SoundVolume", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(mixer->GetFloat("SoundVolume", value));
    EXPECT_EQ(value, 0.0f);
}

TEST_F(AudioMixerTest, BuildingMistakesThrow) {
    const auto other = AudioMixer::Create("Other");
    EXPECT_THROW(mixer->AddGroup("X", other->masterGroup()), Runtime::ArgumentException);
    EXPECT_THROW(mixer->AddGroup("", music), Runtime::ArgumentException);
    EXPECT_THROW(mixer->AddGroup("A/B", music), Runtime::ArgumentException);
    // The group is valid here; the throw comes from the name, which SetUp has already exposed for
    // music.
    EXPECT_THROW(mixer->ExposeVolume("MusicVolume", sound), Runtime::ArgumentException);
    // The name is new, so only the group from another mixer can cause the throw.
    EXPECT_THROW(mixer->ExposeVolume("Other", other->masterGroup()), Runtime::ArgumentException);
}

}  // namespace
