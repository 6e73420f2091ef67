// The sound designers' JSON assets: the shipped folder loads and plays, bad documents fail
// with the document and the item named.
#include "AudioTestSupport.hpp"

#include "Runtime/Exceptions.hpp"

#include <cmath>
#include "Vaula/Common/Containers/RandomPlayableContainer.hpp"
#include "Vaula/Common/VaulaAssetLibrary.hpp"

using namespace Vaula;
using Vaula::Common::VaulaAssetLibrary;

namespace {

// Adds nothing to AudioWorld; it gives these tests a suite name of their own.
class VaulaAssetLibraryTest : public VaulaTest::AudioWorld {};

TEST_F(VaulaAssetLibraryTest, TheShippedAssetsLoadAndPlayByIdAndByName) {
    VaulaAssetLibrary library;
    library.LoadFolder(std::filesystem::path(VAULA_ASSETS_DIR) / "audio");
    ASSERT_TRUE(library.InitPack());
    const auto press = std::dynamic_pointer_cast<Common::RandomPlayableContainer>(library.FindContainer("Piece_Press"));
    ASSERT_TRUE(press);
    EXPECT_EQ(press->data.size(), 3u);
    EXPECT_TRUE(press->AvoidRepeat());
    ASSERT_TRUE(library.FindSoundPack("game"));
    ASSERT_TRUE(library.FindSoundPack("common"));
    EXPECT_TRUE(library.FindSoundPack("splash"));
    EXPECT_TRUE(library.FindSoundPack("meta"));

    VaulaAudioService& service = MakeService(library.InitPack(), {library.FindSoundPack("common")});
    service.AddSoundPack(library.FindSoundPack("game"));
    // An id that is dropped from the shipped init pack fails here and is named in the message.
    for (const int id : {1, 3, 4, 5, 6, 7, 13, 14, 17, 26, 32, 38, 41, 43, 44, 45, 46, 48, 49, 50, 51, 52, 53, 56, 58,
                         59}) {
        EXPECT_TRUE(service.EventEnumMap().contains(id)) << "id " << id;
    }
    Frames(5);  // past the cooldowns, which count from clock 0
    service.TriggerEvent(41);
    service.TriggerEvent("Ui_Click");
    // Read before the frame that drains the queue, so it is the clock time at which both events
    // start their players.
    const double at = Now();
    Frames(1);
    EXPECT_EQ(service.ActivePlayerCount(), 2);
    // Covers everything logged since the test began, so an error while loading the assets or
    // adding the packs fails here too.
    for (const auto& line : logs) {
        EXPECT_NE(line.type, Engine::LogType::Error) << line.text;
    }
    Frames(2);
    // Silence up to the drain's sample, sound within the first millisecond after it (the
    // synthesised clips begin at a zero crossing).
    const long first = FirstSound(Left());
    // At 48000 samples a second, 48 samples are the one millisecond allowed.
    EXPECT_GE(first, std::lround(at * VaulaTest::kRate));
    EXPECT_LT(first, std::lround(at * VaulaTest::kRate) + 48);
}

TEST_F(VaulaAssetLibraryTest, BadDocumentsNameWhatIsWrong) {
    VaulaAssetLibrary library;
    // Runs one load and returns the text of its FormatException. An exception of another type is
    // not caught and fails the test.
    const auto message = [&library](const std::function<void()>& load) -> std::string {
        try {
            load();
        } catch (const Runtime::FormatException& error) {
            // The declared return type matters: it copies the text into a string. A deduced one
            // would be a pointer into the exception, which is gone once the handler ends.
            return error.what();
        }
        return "no error";
    };
    EXPECT_EQ(message([&] { library.LoadContainers(R"({"containers":[{"$type":"Clipp"}]})", "a.json"); }),
              "a.json: container type \"Clipp\" is not one of Clip, Random, Sequence, Group, Folder, EventFolder");
    // rfind with position 0 tests for a prefix. The rest of the message is left open, so the
    // wording of the parse error is not pinned down.
    EXPECT_EQ(message([&] { library.LoadContainers("{", "b.json"); }).rfind("b.json: not valid JSON", 0), 0u);
    EXPECT_EQ(message([&] {
                  library.LoadEvents(R"({"events":[{"vaulaName":"E","actions":[{"actionType":"Play",
                                       "targetPlayableContainer":"Missing"}]}]})",
                                     "c.json");
              }),
              "c.json: \"E\" names the container \"Missing\", which is not a loaded playable container");
    EXPECT_EQ(message([&] { library.LoadInitPack(R"({"vaulaEvents":[{"enumId":3,"vaulaEvent":"Nope"}]})", "d"); }),
              "d: id 3 names the event \"Nope\", which is not loaded");
    EXPECT_EQ(message([&] { library.LoadContainers(R"({"containers":[{"$type":"Clip","m_Volume":"loud"}]})", "e"); }),
              "e: \"m_Volume\" has the wrong type");
}

TEST_F(VaulaAssetLibraryTest, OlderStoredNamesAreRead) {
    VaulaAssetLibrary library;
    library.LoadContainers(R"({"containers":[{"$type":"Random","m_ContainerName":"R","data":[
        {"weight":1,"container":{"$type":"Clip","m_ContainerName":"C","clipName":"c"}}]}]})",
                           "old.json");
    // "type" and "targetContainer" stand where the test above writes "actionType" and
    // "targetPlayableContainer", and the action is a number instead of a name: 3 is read as
    // StopAll.
    library.LoadEvents(R"({"events":[{"vaulaName":"E","actions":[{"type":3,"targetContainer":"R"}]}]})", "old.json");
    const auto event = library.FindEvent("E");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->Actions().at(0).actionType, VaulaActionType::StopAll);
    EXPECT_EQ(event->Actions().at(0).targetPlayableContainer, library.FindContainer("R"));
    // A clip nested in a playlist entry can be found by its own name, and loading has linked it to
    // the playlist as its parent.
    EXPECT_EQ(library.FindContainer("C")->Parent(), library.FindAnyContainer("R"));
}

TEST_F(VaulaAssetLibraryTest, MixerGroupsAreFoundByExactNameAndInheritedDownTheTree) {
    const auto mixer = Engine::AudioMixer::Create("Library");
    const auto music = mixer->AddGroup("Music", mixer->masterGroup());
    mixer->AddGroup("Loops", music);  // found by the "Music" path match too, but not named so
    VaulaAssetLibrary library(mixer);
    library.LoadContainers(R"({"containers":[{"$type":"Group","m_GroupContainerName":"G","m_MixerGroup":"Music",
        "m_OverrideParentMixerGroup":true,"m_Containers":[
        {"$type":"Clip","m_ContainerName":"Inherits","m_MixerGroup":"Loops"},
        {"$type":"Clip","m_ContainerName":"Overrides","m_MixerGroup":"Loops","m_OverrideParentMixerGroup":true},
        {"$type":"Clip","m_ContainerName":"Unset","m_MixerGroup":null}]}]})",
                           "groups.json");
    // Inherits names Loops but lacks the override flag, so the Music of its parent group counts at
    // runtime. Overrides sets the flag and keeps its own group.
    EXPECT_EQ(library.FindContainer("Inherits")->RuntimeMixerGroup(), music);
    EXPECT_EQ(library.FindContainer("Overrides")->RuntimeMixerGroup()->name(), "Loops");
    // A null group is a valid setting and loads without an error, unlike a name that the mixer
    // does not know.
    EXPECT_EQ(library.FindContainer("Unset")->m_MixerGroup, nullptr);

    try {
        // "Mus" is the beginning of "Music", so a lookup that accepts partial names would let it
        // through.
        library.LoadContainers(R"({"containers":[{"$type":"Clip","m_ContainerName":"X","m_MixerGroup":"Mus"}]})",
                               "bad.json");
        ADD_FAILURE() << "an unknown group must fail";
    } catch (const Runtime::FormatException& error) {
        EXPECT_STREQ(error.what(), "bad.json: the mixer has no group named \"Mus\"");
    }
}

}  // namespace
