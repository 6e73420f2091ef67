/*
 * Exercises saving, loading and deleting of game data against real files in a temporary folder.
 * Each test gets its own root, which the fixture installs as the application's data path before
 * building the persister, and a small store supplies the data and file name. Expected paths and
 * file contents are worked out separately from the persister and read straight from disk. Much of
 * the weight is on failures: a missing save, a damaged one and one that cannot be opened must stay
 * distinguishable.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include <TestSupport/ChildProcess.hpp>

#include "Engine/Application.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"

namespace fs = std::filesystem;
using namespace Pemble::Shared;

namespace {

struct LivesData : ISaveData {
    int lives = 0;
    long long nextLifeAt = 0;
};
// The JSON library finds this pair by argument type, so both must stay in the namespace of
// LivesData. Its default object type sorts keys, which fixes the text the tests compare with.
void to_json(nlohmann::json& j, const LivesData& d) { j = {{"lives", d.lives}, {"nextLifeAt", d.nextLifeAt}}; }
void from_json(const nlohmann::json& j, LivesData& d) {
    // Unlike operator[], at() throws when the key is missing or the value is not an object. That
    // is how "[1,2]", which is valid JSON, still counts as corrupt.
    j.at("lives").get_to(d.lives);
    j.at("nextLifeAt").get_to(d.nextLifeAt);
}

struct LivesStore : ISaveAble<LivesData> {
    LivesData data;
    std::string fileName = "Lives";
    LivesData GetSaveData() const override { return data; }
    std::string GetSaveDataFilename() const override { return fileName; }
};

// Binary mode keeps line endings as they are on disk, so the tests can compare exact bytes. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line runs. It creates no folders; the parent must already exist.
void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class LocalPersisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("persister-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same seed and test name may have left. The root
        // is not created again here, and one test relies on the game folder being absent at first.
        fs::remove_all(root);
        Engine::Application::SetPersistentDataPathForTests(root.string());
        paths = std::make_shared<ApplicationPathsProvider>("tiles");
        persister = std::make_unique<LocalPersister>(paths);
    }
    void TearDown() override {
        // The path override is global to the process, so it is dropped before the folder behind it
        // goes.
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        fs::remove_all(root);
    }
    fs::path GameFolder() const { return root / "pemble" / "tiles"; }

    fs::path root;
    std::shared_ptr<ApplicationPathsProvider> paths;
    std::unique_ptr<LocalPersister> persister;
    LivesStore store;
};

}  // namespace

TEST_F(LocalPersisterTest, SaveWritesOneLineUnderTheGameFolderAndLoadsBack) {
    // The leading empty braces initialise the ISaveData base, which comes before the two members
    // in aggregate initialisation.
    store.data = {{}, 4, 1700000000};
    persister->Save(store);
    EXPECT_EQ(ReadAll(GameFolder() / "_Lives.json"), "{\"lives\":4,\"nextLifeAt\":1700000000}\n");
    const std::optional<LivesData> loaded = persister->Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lives, 4);
    EXPECT_FALSE(fs::exists(GameFolder() / "_Lives.json.tmp"));
}

// A name may carry the suffix or not; the result has one leading underscore and one ".json" either
// way.
TEST_F(LocalPersisterTest, FileNamesWithAndWithoutSuffixAreTheSame) {
    EXPECT_EQ(persister->GetSaveFilePath("tutorial.json"), persister->GetSaveFilePath("tutorial"));
    EXPECT_EQ(persister->GetSaveFilePath("LevelProgression"), (GameFolder() / "_LevelProgression.json").string());
}

TEST_F(LocalPersisterTest, EmptyGameNameUsesTheBaseFolder) {
    const ApplicationPathsProvider bare("");
    EXPECT_EQ(bare.GetPersistantDataPath(), (root / "pemble").string());
}

TEST_F(LocalPersisterTest, QueryingTheFolderCreatesIt) {
    EXPECT_FALSE(fs::exists(GameFolder()));
    paths->GetPersistantDataPath();
    EXPECT_TRUE(fs::is_directory(GameFolder()));
}

// A file of zero bytes counts as no save, whereas one holding just a newline is treated as corrupt
// in the next test.
TEST_F(LocalPersisterTest, MissingOrEmptyFileLoadsAsNone) {
    EXPECT_FALSE(persister->Load(store));
    WriteAll(persister->GetSaveFilePath("Lives"), "");
    EXPECT_FALSE(persister->Load(store));
}

TEST_F(LocalPersisterTest, CorruptFileIsKeptAsideAndReported) {
    const std::string path = persister->GetSaveFilePath("Lives");
    // The three texts fail in different ways: nothing to parse, JSON cut off midway, and JSON of
    // the wrong shape.
    for (const std::string text : {"\n", "{\"lives\":", "[1,2]"}) {
        WriteAll(path, text);
        try {
            persister->Load(store);
            ADD_FAILURE() << "no error for " << text;
        } catch (const CorruptSaveDataException& e) {
            // The bad file has to leave its original path with its bytes intact, so that it can
            // still be examined while the path is free for a new save.
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(ReadAll(e.KeptAs()), text);
        }
    }
    // A fresh save works after the bad file was moved aside.
    persister->Save(store);
    EXPECT_TRUE(persister->Load(store));
}

TEST_F(LocalPersisterTest, TornSaveLeavesThePreviousData) {
    store.data.lives = 3;
    persister->Save(store);
    const std::string path = persister->GetSaveFilePath("Lives");
    // The next save is cut short by the file system: in a child process whose files may
    // not grow past 10 bytes, every write beyond them fails, as on a full disk.
    store.data = {{}, 5, 1700000000000};
    // The size limit applies to the child alone, leaving the parent free to write files
    // afterwards. The child returns 0 when the save throws and 1 when it claims success; the new
    // text is far longer than 10 bytes.
    const int outcome = TestSupport::RunInChild([this] {
        TestSupport::LimitFileSize(10);
        try {
            persister->Save(store);
        } catch (const Runtime::Exception&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(outcome, 0) << "a save cut short was reported as done";
    // Only lives was set before the first save, so nextLifeAt is still 0. Finding the old text
    // whole shows that the failed save did not write into the real file.
    EXPECT_EQ(ReadAll(path), "{\"lives\":3,\"nextLifeAt\":0}\n");
    // A save that died before its rename leaves at most a temporary file behind.
    WriteAll(path + ".tmp", "{\"lives\":");
    const auto loaded = persister->Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lives, 3);
}

// Root reads any file, so the save that cannot be opened is a folder at its path. It is an
// error, never "no save": the game would otherwise start fresh and save over the player.
TEST_F(LocalPersisterTest, SaveThatCannotBeOpenedIsAnErrorNotNoSave) {
    const std::string path = persister->GetSaveFilePath("Lives");
    fs::create_directories(path);
    try {
        persister->Load(store);
        FAIL() << "an unopenable save was read as no save";
    } catch (const Runtime::Exception& error) {
        // Only the start of the message is compared, because what follows the colon is the reason
        // and may differ between systems.
        EXPECT_NE(std::string(error.what()).find("Could not open save file '" + path + "': "),
                  std::string::npos)
            << error.what();
    }
    // Unlike corrupt data, something that could not be opened is left where it was, not moved
    // aside.
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(LocalPersisterTest, DeleteAndDeleteAll) {
    persister->Delete(store);  // nothing there: nothing happens
    persister->Save(store);
    persister->Delete(store);
    EXPECT_FALSE(fs::exists(persister->GetSaveFilePath("Lives")));

    persister->Save(store);
    WriteAll(GameFolder() / "notes.txt", "keep");
    fs::create_directories(GameFolder() / "sub");
    // Named like a save on purpose: it survives because DeleteAllData does not descend into
    // subfolders, while notes.txt survives in the game folder itself.
    WriteAll(GameFolder() / "sub" / "_Other.json", "{}");
    persister->DeleteAllData();
    EXPECT_FALSE(fs::exists(persister->GetSaveFilePath("Lives")));
    EXPECT_TRUE(fs::exists(GameFolder() / "notes.txt"));
    EXPECT_TRUE(fs::exists(GameFolder() / "sub" / "_Other.json"));
}

// The file system itself refuses: the save's path is a folder with something in it.
TEST_F(LocalPersisterTest, DeleteThatFailsReachesTheCaller) {
    const fs::path path = persister->GetSaveFilePath("Lives");
    // The inner folder is what makes the delete fail, since an empty folder could be removed just
    // like a file.
    fs::create_directories(fs::path(path) / "held");
    try {
        persister->Delete(store);
        FAIL() << "a failed delete was reported as done";
    } catch (const Runtime::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Could not delete save file '" + path.string() + "': "),
                  std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(fs::exists(path / "held"));
}
