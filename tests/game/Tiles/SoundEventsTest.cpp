// The sound events the game triggers by name are in the shipped audio data: each names an
// event whose containers play clips a sound pack loads. A name missing there is an error
// line and silence at run time, so it fails here.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "Engine/AudioClip.hpp"
#include "Pemble/Tiles/Boosters/ColorbombBoosterView.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "Vaula/Common/Events/VaulaEvent.hpp"
#include "Vaula/Common/SoundPack/VaulaSoundPack.hpp"
#include "Vaula/Common/VaulaAssetLibrary.hpp"
#include "BoosterTestSupport.hpp"

namespace {

using namespace Pemble::Tiles;

const std::filesystem::path Assets = VESK_ASSETS_DIR;

class SoundEventsTest : public TilesTest::BoosterFixture {
protected:
    // The names the game can trigger: the boosters' own sounds, the per-kind sounds and
    // the booster voice-overs.
    std::set<std::string> TriggeredNames() {
        std::set<std::string> names;
        const auto add = [&names](const std::optional<std::string>& name) {
            if (name) {
                names.insert(*name);
            }
        };
        for (int i = 0; i < BoosterKindCount; ++i) {
            const Tag kind = static_cast<Tag>(TilesGroup::BOOSTER + i);
            if (auto* const bomb = dynamic_cast<ColorbombBoosterView*>(&Place(kind, Engine::Vector3(0.0f, 2.0f, 0.0f)))) {
                add(bomb->explodeSfx);
            }
        }
        const PieceSoundCollection pieces = PieceSoundCollection::Load((Assets / "tuning" / "piece_sounds.json").string());
        for (const auto& [kind, events] : pieces.Sounds) {
            add(events.OnPressEvent);
            add(events.OnInventoryEvent);
            add(events.OnMergeEvent);
        }
        const BoosterVoiceOverSoundCollection voiceOver =
            BoosterVoiceOverSoundCollection::Load((Assets / "tuning" / "booster_voice_over.json").string());
        for (const auto& [kind, sound] : voiceOver.Sounds) {
            add(sound.soundEvent);
        }
        return names;
    }
};

TEST_F(SoundEventsTest, EveryEventNameTheGameTriggersIsInTheShippedAudioData) {
    Vaula::Common::VaulaAssetLibrary library(nullptr, [](const std::string& resource) {
        return Engine::AudioClip::LoadFile(Assets / (resource + ".wav"));
    });
    library.LoadFolder(Assets / "audio");
    std::set<std::string> loadedClips;
    for (const char* pack : {"common", "splash", "meta", "game"}) {
        const auto found = library.FindSoundPack(pack);
        ASSERT_NE(found, nullptr) << pack;
        for (const auto& clip : found->Clips()) {
            loadedClips.insert(clip->name());
        }
    }

    const std::set<std::string> names = TriggeredNames();
    for (const char* colourBomb : {"ColorBomb_Explode", "MidColorBomb_Explode", "MiniColorBomb_Explode"}) {
        EXPECT_TRUE(names.contains(colourBomb)) << colourBomb;  // the boosters were read
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto event = library.FindEvent(name);
        ASSERT_NE(event, nullptr);
        const std::vector<std::string> clips = event->GetAllClipNamesInContainer();
        ASSERT_FALSE(clips.empty());
        for (const std::string& clip : clips) {
            EXPECT_TRUE(loadedClips.contains(clip)) << clip;
        }
    }
}

}  // namespace
