// Save files the game did not write: numbers a member cannot hold, deep nesting, a folder
// that cannot be made, a temporary left by a killed save.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Engine/Application.hpp"
#include "Pemble/Shared/Persistance/LocalPersister.hpp"
#include "Runtime/Exceptions.hpp"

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

// A file where the save folder belongs: a clear error naming the folder, not the
// library's own filesystem_error.
TEST_F(LocalPersisterInputTest, ASaveFolderThatCannotBeMadeIsAClearError) {
    fs::create_directories(root / "pemble");
    std::ofstream(root / "pemble" / "tiles") << "in the way";
    try {
        persister->Load(store);
        FAIL() << "no error";
    } catch (const std::filesystem::filesystem_error& error) {
        FAIL() << "the library's own error: " << error.what();
    } catch (const Runtime::Exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("Could not create the save folder '" +
                                                       (root / "pemble" / "tiles").string() + "'"));
    }
}

}  // namespace
