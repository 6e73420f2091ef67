/*
 * Checks that level progression is written to disk on each change, read back after a restart, and
 * reset to the first level when the file cannot be read. The Tiles tests build a storage with
 * Start, change it, then compare its getters and the exact text of the save file. Calling Start
 * again after NewPersister plays a restart, since the values then have to come from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "Pemble/Shared/Services/LevelProgression/ClickerLevelProgressionStorage.hpp"
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionStorage.hpp"
#include "Runtime/SaveFile.hpp"
#include "SaveFileFixture.hpp"

using Pemble::Tiles::LevelProgressionStorage;

namespace {

constexpr const char* ProgressionFile = "_LevelProgression.json";

class LevelProgressionTest : public StateTest::SaveFileFixture {
protected:
    std::unique_ptr<LevelProgressionStorage> Start() { return std::make_unique<LevelProgressionStorage>(persister); }
};

}  // namespace

TEST_F(LevelProgressionTest, WithoutASaveTheFirstLevelIsNextAndNothingIsWritten) {
    const auto progression = Start();
    EXPECT_EQ(progression->GetCurrentLevel(), 0);
    EXPECT_EQ(progression->GetLastPlayedId(), LevelProgressionStorage::INVALID_LEVEL_ID);
    EXPECT_FALSE(std::filesystem::exists(SavePath(ProgressionFile)));
}

TEST_F(LevelProgressionTest, EveryChangeIsWrittenAtOnce) {
    const auto progression = Start();
    progression->SetCurrentLevel(120);
    EXPECT_EQ(ReadSave(ProgressionFile), "{\"currentLevel\":120,\"lastPlayedLevelId\":-1}\n");
    progression->SetLastPlayedId(37);
    EXPECT_EQ(ReadSave(ProgressionFile), "{\"currentLevel\":120,\"lastPlayedLevelId\":37}\n");
}

// Past the last configured level the stand-in is remembered across a restart until the
// level is won; completing it clears the stand-in so the next start draws again.
TEST_F(LevelProgressionTest, TheStandInLevelIsRememberedUntilTheLevelIsCompleted) {
    {
        // The inner scope destroys this storage before the restart, so it cannot supply 120 and 37
        // afterwards.
        const auto progression = Start();
        progression->SetCurrentLevel(120);
        progression->SetLastPlayedId(37);
    }
    NewPersister();
    const auto progression = Start();
    EXPECT_EQ(progression->GetCurrentLevel(), 120);
    EXPECT_EQ(progression->GetLastPlayedId(), 37);

    // Winning raises 120 to 121 and drops id 37 back to -1; both changes must reach the file.
    progression->CompleteCurrentLevel();

    EXPECT_EQ(progression->GetCurrentLevel(), 121);
    EXPECT_EQ(progression->GetLastPlayedId(), -1);
    EXPECT_EQ(ReadSave(ProgressionFile), "{\"currentLevel\":121,\"lastPlayedLevelId\":-1}\n");
}

class LevelProgressionBadSaveTest : public LevelProgressionTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelProgressionBadSaveTest, IsKeptAsideAndTheProgressionStartsAtTheFirstLevel) {
    WriteSave(ProgressionFile, GetParam());
    std::unique_ptr<LevelProgressionStorage> progression;
    // The pointer is declared outside the macro so that the storage built inside it can still be
    // checked below.
    ASSERT_NO_THROW(progression = Start());
    EXPECT_EQ(progression->GetCurrentLevel(), 0);
    EXPECT_EQ(progression->GetLastPlayedId(), -1);
    EXPECT_EQ(KeptAside(ProgressionFile).size(), 1u);
    EXPECT_TRUE(Logged("LevelProgression: the saved data could not be read"));
}

// In order: JSON cut off midway, a string and then a fraction where a whole number belongs, a
// number above the 32-bit maximum of 2147483647, and a bare number instead of an object.
INSTANTIATE_TEST_SUITE_P(Files, LevelProgressionBadSaveTest,
                         ::testing::Values("{\"currentLevel\":", "{\"currentLevel\":\"3\"}", "{\"currentLevel\":2.5}",
                                           "{\"currentLevel\":3000000000}", "17"));

TEST_F(LevelProgressionTest, TheClickerProgressionKeepsOnlyTheCurrentLevel) {
    Pemble::Clicker::LevelProgressionStorage progression(persister);
    // The id is ignored: the getter stays at 0 and no file appears, so the file read below comes
    // from completing level 0.
    progression.SetLastPlayedId(5);
    EXPECT_EQ(progression.GetLastPlayedId(), 0);
    EXPECT_FALSE(std::filesystem::exists(SavePath(ProgressionFile)));
    progression.CompleteCurrentLevel();
    EXPECT_EQ(ReadSave(ProgressionFile), "{\"currentLevel\":1}\n");
}

// A save that fails changes memory only: the file keeps the last level written, the file
// is named once in the log, and the next save writes the whole record, the earlier
// change with it.
TEST_F(LevelProgressionTest, AFailedSaveIsKeptInMemoryAndTheNextSaveWritesIt) {
    const auto progression = Start();
    progression->SetCurrentLevel(3);
    // From here saves fail as on a full disk, and the system text for ENOSPC is what the log
    // search below looks for.
    Runtime::SetWriteFault([](const std::string&) { return ENOSPC; });
    progression->CompleteCurrentLevel();
    progression->SetLastPlayedId(5);
    Runtime::SetWriteFault({});
    EXPECT_EQ(progression->GetCurrentLevel(), 4);
    EXPECT_EQ(ReadSave(ProgressionFile), "{\"currentLevel\":3,\"lastPlayedLevelId\":-1}\n");
    // Two saves failed, one for level 4 and one for id 5, yet exactly one line may hold both the
    // error and the file name.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& line) {
                                return line.find("No space left on device") != std::string::npos &&
                                       line.find(ProgressionFile) != std::string::npos;
                            }),
              1);
    // Id 6 replaces the unsaved 5, and level 4, which was in memory only, reaches the file with
    // it.
    progression->SetLastPlayedId(6);
    EXPECT_EQ(ReadSave(ProgressionFile), "{\"currentLevel\":4,\"lastPlayedLevelId\":6}\n");
    EXPECT_TRUE(Logged("is written again"));
}
