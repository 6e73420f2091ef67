#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include <TestSupport/ChildProcess.hpp>

#include "Engine/Application.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Runtime/Log.hpp"

namespace fs = std::filesystem;
using namespace Pemble::Shared;

namespace {

struct LivesData : ISaveData {
    int lives = 0;
    long long nextLifeAt = 0;
};
void to_json(nlohmann::json& j, const LivesData& d) { j = {{"lives", d.lives}, {"nextLifeAt", d.nextLifeAt}}; }
void from_json(const nlohmann::json& j, LivesData& d) {
    j.at("lives").get_to(d.lives);
    j.at("nextLifeAt").get_to(d.nextLifeAt);
}

struct LivesStore : ISaveAble<LivesData> {
    LivesData data;
    std::string fileName = "Lives";
    LivesData GetSaveData() const override { return data; }
    std::string GetSaveDataFilename() const override { return fileName; }
};

struct NoteData : ISaveData {
    std::string note;
};
void to_json(nlohmann::json& j, const NoteData& d) { j = {{"note", d.note}}; }
void from_json(const nlohmann::json& j, NoteData& d) { j.at("note").get_to(d.note); }

struct NoteStore : ISaveAble<NoteData> {
    NoteData data;
    NoteData GetSaveData() const override { return data; }
    std::string GetSaveDataFilename() const override { return "Note"; }
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class LocalPersisterTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("persister-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        Engine::Application::SetPersistentDataPathForTests(root.string());
        paths = std::make_shared<ApplicationPathsProvider>("tiles");
        persister = std::make_unique<LocalPersister>(paths);
    }
    void TearDown() override {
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
    store.data = {{}, 4, 1700000000};
    persister->Save(store);
    EXPECT_EQ(ReadAll(GameFolder() / "_Lives.json"), "{\"lives\":4,\"nextLifeAt\":1700000000}\n");
    const std::optional<LivesData> loaded = persister->Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lives, 4);
    EXPECT_FALSE(fs::exists(GameFolder() / "_Lives.json.tmp"));
}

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

TEST_F(LocalPersisterTest, AMissingFileLoadsAsNone) {
    EXPECT_FALSE(persister->Load(store));
}

// A zero-byte file stands where a save was written: it is damage, kept aside and reported,
// never "no save" (an empty inventory would otherwise save over the player's coins).
TEST_F(LocalPersisterTest, AnEmptyFileIsKeptAsideAsDamage) {
    const std::string path = persister->GetSaveFilePath("Lives");
    std::vector<std::string> logged;
    Runtime::SetLogSink([&](Runtime::LogLevel, std::string_view line) { logged.emplace_back(line); });
    WriteAll(path, "");
    try {
        persister->Load(store);
        ADD_FAILURE() << "an empty save loaded as no save";
    } catch (const CorruptSaveDataException& e) {
        EXPECT_FALSE(fs::exists(path));
        EXPECT_TRUE(fs::exists(e.KeptAs()));
        EXPECT_NE(std::string(e.what()).find("the file is empty"), std::string::npos) << e.what();
    }
    Runtime::SetLogSink({});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("'" + path + "' could not be read (the file is empty)"), std::string::npos) << logged[0];
}

TEST_F(LocalPersisterTest, CorruptFileIsKeptAsideAndReported) {
    const std::string path = persister->GetSaveFilePath("Lives");
    for (const std::string text : {"\n", "{\"lives\":", "[1,2]"}) {
        WriteAll(path, text);
        try {
            persister->Load(store);
            ADD_FAILURE() << "no error for " << text;
        } catch (const CorruptSaveDataException& e) {
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(ReadAll(e.KeptAs()), text);
        }
    }
    // Half written and padded with NUL bytes: the part before the padding must not read as whole.
    const std::string padded("{\"lives\":1,\"nextLifeAt\":0}\0\0\0{", 30);
    WriteAll(path, padded);
    EXPECT_THROW(persister->Load(store), CorruptSaveDataException);
    // A fresh save works after the bad file was moved aside.
    persister->Save(store);
    EXPECT_TRUE(persister->Load(store));
}

// No save writes a file its reader keeps aside: a save that fills the cap exactly is
// written and read back; one byte more fails as a write does, and the file stays.
TEST_F(LocalPersisterTest, ASavePastTheReadCapFailsAndThePreviousFileStays) {
    NoteStore note;
    ASSERT_TRUE(persister->Save(note));
    const std::string path = persister->GetSaveFilePath("Note");
    const std::uint64_t overhead = fs::file_size(path);
    note.data.note.assign(LocalPersister::kMaxSaveFileBytes - overhead, 'a');
    ASSERT_TRUE(persister->Save(note));
    EXPECT_EQ(fs::file_size(path), LocalPersister::kMaxSaveFileBytes);
    ASSERT_TRUE(persister->Load(note));
    note.data.note.push_back('a');
    EXPECT_FALSE(persister->Save(note));
    EXPECT_EQ(fs::file_size(path), LocalPersister::kMaxSaveFileBytes);
    EXPECT_EQ(persister->Load(note)->note.size(), LocalPersister::kMaxSaveFileBytes - overhead);
}

TEST_F(LocalPersisterTest, TornSaveLeavesThePreviousData) {
    store.data.lives = 3;
    persister->Save(store);
    const std::string path = persister->GetSaveFilePath("Lives");
    // The next save is cut short by the file system: in a child process whose files may
    // not grow past 10 bytes, every write beyond them fails, as on a full disk.
    store.data = {{}, 5, 1700000000000};
    const int outcome = TestSupport::RunInChild([this] {
        TestSupport::LimitFileSize(10);
        return persister->Save(store) ? 1 : 0;
    });
    EXPECT_EQ(outcome, 0) << "a save cut short was reported as done";
    EXPECT_EQ(ReadAll(path), "{\"lives\":3,\"nextLifeAt\":0}\n");
    // A save that died before its rename leaves at most a temporary file behind.
    WriteAll(path + ".tmp", "{\"lives\":");
    const auto loaded = persister->Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lives, 3);
}

struct UnopenableCase {
    const char* name;
    void (*make)(const fs::path& path);
    bool withoutRoot;  // root reads any file: the test gives up root in a child first
};

class UnopenableSaveTest : public LocalPersisterTest, public ::testing::WithParamInterface<UnopenableCase> {};

// A save that exists but cannot be opened may still hold the player's data. It is left as
// it is, logged once, loads as none (the game runs on defaults, in memory), and every later
// save of that file is refused with a log line. No kind of path may hang the load.
TEST_P(UnopenableSaveTest, IsLeftAsItIsAndNeverSavedOver) {
    const fs::path path = persister->GetSaveFilePath("Lives");
    GetParam().make(path);
    const fs::file_status before = fs::symlink_status(path);
    const int outcome = TestSupport::RunInChild([&] {
        if (GetParam().withoutRoot && ::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) {
            return 10;
        }
        std::vector<std::string> logged;
        Runtime::SetLogSink([&](Runtime::LogLevel, std::string_view line) { logged.emplace_back(line); });
        LocalPersister fresh(paths);
        if (fresh.Load(store) || fresh.Load(store)) {
            return 11;
        }
        if (logged.size() != 1 || logged[0].find("Could not read '" + path.string() + "'") == std::string::npos) {
            return 12;
        }
        store.data.lives = 5;
        fresh.Save(store);
        if (logged.size() != 2 || logged[1].find("'" + path.string() + "' could not be opened") == std::string::npos) {
            return 13;
        }
        return 0;
    });
    EXPECT_EQ(outcome, 0) << "10: could not give up root, 11: loaded, 12: not logged once, 13: save not refused";
    EXPECT_EQ(fs::symlink_status(path).type(), before.type());
    EXPECT_EQ(fs::symlink_status(path).permissions(), before.permissions());
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnopenableSaveTest,
    ::testing::Values(
        UnopenableCase{"Folder", [](const fs::path& p) { fs::create_directories(p); }, false},
        UnopenableCase{"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
        UnopenableCase{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false},
        UnopenableCase{"NoReadPermission",
                       [](const fs::path& p) {
                           WriteAll(p, "{\"lives\":4,\"nextLifeAt\":0}\n");
                           fs::permissions(p, fs::perms::none);
                       },
                       true}),
    [](const ::testing::TestParamInfo<UnopenableCase>& info) { return std::string(info.param.name); });

// A save too large for any real save is damage: kept aside unread.
TEST_F(LocalPersisterTest, AnOversizedSaveIsKeptAsideUnread) {
    const std::string path = persister->GetSaveFilePath("Lives");
    WriteAll(path, "{}");
    fs::resize_file(path, std::uint64_t{1} << 30);
    try {
        persister->Load(store);
        ADD_FAILURE() << "a 1 GiB save was read";
    } catch (const CorruptSaveDataException& e) {
        EXPECT_NE(std::string(e.what()).find("more than the 4194304 allowed"), std::string::npos) << e.what();
        EXPECT_EQ(fs::file_size(e.KeptAs()), std::uint64_t{1} << 30);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(LocalPersisterTest, DeleteAndDeleteAll) {
    persister->Delete(store);  // nothing there: nothing happens
    persister->Save(store);
    persister->Delete(store);
    EXPECT_FALSE(fs::exists(persister->GetSaveFilePath("Lives")));

    persister->Save(store);
    WriteAll(GameFolder() / "notes.txt", "keep");
    fs::create_directories(GameFolder() / "sub");
    WriteAll(GameFolder() / "sub" / "_Other.json", "{}");
    persister->DeleteAllData();
    EXPECT_FALSE(fs::exists(persister->GetSaveFilePath("Lives")));
    EXPECT_TRUE(fs::exists(GameFolder() / "notes.txt"));
    EXPECT_TRUE(fs::exists(GameFolder() / "sub" / "_Other.json"));
}

// The file system itself refuses: the save's path is a folder with something in it.
TEST_F(LocalPersisterTest, DeleteThatFailsReachesTheCaller) {
    const fs::path path = persister->GetSaveFilePath("Lives");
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
