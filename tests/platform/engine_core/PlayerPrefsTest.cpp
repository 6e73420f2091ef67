/*
 * Checks that stored settings keep their values and types across a restart, and what becomes of
 * unsaved changes and damaged files. Restart stands in for a new run: it resets the engine but
 * keeps the data directory, so a value read afterwards must have come from the file.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;

namespace {

class PlayerPrefsTest : public EngineFixture {
protected:
    // Forgets the in-memory copy, as a new run of the game would.
    void Restart() {
        // The path and the log listener are set up again after the reset, as in SetUp. The
        // fixture's lines are kept, so Logged also finds messages from before the restart.
        Engine::Reset();
        Application::SetPersistentDataPathForTests(dataDir.string());
        Debug::logMessageReceived.Add([this](const std::string& c, const std::string&, LogType t) {
            lines.push_back(std::string(LogTypeName(t)) + ": " + c);
        });
    }
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndRestart) {
    PlayerPrefs::SetInt("volume", 7);
    PlayerPrefs::SetFloat("music", 0.25f);
    PlayerPrefs::SetString("name", "Ada");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("music"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ada");
    // No temporary file may be left beside the settings after a save.
    EXPECT_FALSE(std::filesystem::exists(PlayerPrefs::FilePath() + ".tmp"));
}

TEST_F(PlayerPrefsTest, MissingOrOtherTypedKeysGiveTheDefault) {
    PlayerPrefs::SetString("s", "text");
    // A key that holds text gives the integer default, yet it still counts as present.
    EXPECT_EQ(PlayerPrefs::GetInt("s", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -1), -1);
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::DeleteKey("s");
    EXPECT_FALSE(PlayerPrefs::HasKey("s"));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

// A deletion is a change: it reaches the file on the next save even when nothing else changed.
TEST_F(PlayerPrefsTest, DeletedKeysStayDeletedAfterSaveAndRestart) {
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::SetInt("kept", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    // The deletion is the first access after the restart, so it has to work on the values stored
    // in the file.
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostOnRestartButSavedOnQuit) {
    PlayerPrefs::SetInt("lost", 1);
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
    PlayerPrefs::SetInt("kept", 2);
    StepFrames(1, 0.01f);
    Application::Quit();
    // Save is not called here: the frame that carries out the quit has to write the settings.
    StepFrames(1, 0.01f);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("kept"), 2);
}

struct CorruptCase {
    const char* contents;
};

class CorruptPrefsTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefsTest, CorruptFileIsKeptAsideLoggedAndDefaultsUsed) {
    {
        // The inner scope closes the stream, so the contents are on disk before the settings are
        // first read.
        std::ofstream out(PlayerPrefs::FilePath());
        out << GetParam().contents;
    }
    // This first read loads the file, finds it damaged and moves it aside, which the checks below
    // rely on.
    EXPECT_EQ(PlayerPrefs::GetInt("volume", 3), 3);
    EXPECT_TRUE(Logged("could not be read"));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        // Finding the prefix at position 0 means the name starts with it; what follows the prefix
        // is left open.
        if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text, GetParam().contents);
            ++kept;
        }
    }
    EXPECT_EQ(kept, 1);
    // Once the damaged file is out of the way, new settings can be saved and read back.
    PlayerPrefs::SetInt("volume", 4);
    EXPECT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 4);
}

// An object cut off before its closing brace, valid JSON that is a list and not an object, and
// bytes that are not JSON.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptPrefsTest,
                         ::testing::Values(CorruptCase{"{\"volume\": 7"}, CorruptCase{"[1, 2]"},
                                           CorruptCase{"\x01\x02 not json"}));

}  // namespace
