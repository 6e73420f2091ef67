// Save files the game did not write: numbers a member cannot hold, deep nesting, a folder
// that cannot be made, a temporary left by a killed save.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/Application.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Runtime/Exceptions.hpp"
#include "Runtime/Log.hpp"

namespace fs = std::filesystem;
using namespace Pemble::Shared;

namespace {

struct Lives : ISaveData {
    int lives = 0;
    long long nextLifeAt = 0;
};
// Read with nlohmann's own conversions, as a simple record would be.
void to_json(nlohmann::json& j, const Lives& d) { j = {{"lives", d.lives}, {"nextLifeAt", d.nextLifeAt}}; }
void from_json(const nlohmann::json& j, Lives& d) {
    j.at("lives").get_to(d.lives);
    j.at("nextLifeAt").get_to(d.nextLifeAt);
}

struct LivesStore : ISaveAble<Lives> {
    Lives GetSaveData() const override { return {}; }
    std::string GetSaveDataFilename() const override { return "Lives"; }
};

class LocalPersisterInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("persister-input-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        Engine::Application::SetPersistentDataPathForTests(root.string());
        persister = std::make_unique<LocalPersister>(std::make_shared<ApplicationPathsProvider>("tiles"));
    }
    void TearDown() override {
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    fs::path root;
    std::unique_ptr<LocalPersister> persister;
    LivesStore store;
};

struct BadSave {
    const char* file;
    const char* reason;
};

class BadSaveTest : public LocalPersisterInputTest, public ::testing::WithParamInterface<BadSave> {};

// The number is refused, not loaded as another value; the file is kept aside.
TEST_P(BadSaveTest, IsKeptAsideNamingTheMember) {
    const std::string path = persister->GetSaveFilePath("Lives");
    fs::copy_file(fs::path(PEMBLE_SHARED_TEST_DATA) / "saves" / GetParam().file, path);
    try {
        persister->Load(store);
        FAIL() << GetParam().file << " loaded";
    } catch (const CorruptSaveDataException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().reason));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(path));
        EXPECT_TRUE(fs::exists(error.KeptAs()));
        EXPECT_FALSE(fs::exists(path));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BadSaveTest,
                         ::testing::Values(BadSave{"huge-number.json", "\"nextLifeAt\" holds a number"},
                                           BadSave{"wrapped-integer.json", "\"lives\" holds a number"},
                                           BadSave{"negative-overflow.json", "\"lives\" holds a number"},
                                           BadSave{"fraction.json", "\"lives\" holds a number"}));

TEST_F(LocalPersisterInputTest, DeepNestingIsRefusedBeforeParsing) {
    const std::string path = persister->GetSaveFilePath("Lives");
    std::ofstream(path) << "{\"lives\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    try {
        persister->Load(store);
        FAIL() << "a deep save loaded";
    } catch (const CorruptSaveDataException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("deeper than 64 levels"));
    }
}

TEST_F(LocalPersisterInputTest, ATemporaryLeftByAKilledSaveIsRemovedOnLoad) {
    const std::string path = persister->GetSaveFilePath("Lives");
    std::ofstream(path) << R"({"lives":2,"nextLifeAt":5})";
    std::ofstream(path + ".tmp") << R"({"lives":)";
    const std::optional<Lives> loaded = persister->Load(store);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lives, 2);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// A file where the save folder belongs: no error reaches the caller (the game would stop
// at every start); the folder is named once in the log, loads find nothing and saves fail
// with false, so the data runs in memory.
TEST_F(LocalPersisterInputTest, ASaveFolderThatCannotBeMadeRunsInMemoryAndSaysSoOnce) {
    fs::create_directories(root / "pemble");
    std::ofstream(root / "pemble" / "tiles") << "in the way";
    std::vector<std::string> lines;
    Runtime::SetLogSink([&lines](Runtime::LogLevel, std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(persister->Load(store), std::nullopt);
    EXPECT_FALSE(persister->Save(store));
    EXPECT_FALSE(persister->Save(store));
    Runtime::SetLogSink(nullptr);
    const std::string folder = "Could not create the save folder '" + (root / "pemble" / "tiles").string() + "'";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(folder) != std::string::npos; }),
              1);
    std::ifstream in(root / "pemble" / "tiles");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "in the way");
}

}  // namespace
