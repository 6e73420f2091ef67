// Start-up step lists the game did not write: deep nesting, numbers too large for JSON,
// a pipe where the file should be, and errors that name the file.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <Runtime/Exceptions.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "BootstrapperFixture.hpp"
#include "Vesk/Bootstrapping/StartupInitializerCatalog.hpp"

using Vesk::Bootstrapping::StartupInitializerCatalog;

namespace BootstrapperTest {
namespace {

// Gives each test an empty folder of its own and a catalog that knows StepA alone.
class ListInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartupInitializerCatalog::ResetForTests();
        StartupInitializerCatalog::Register<StepA>("StepA");
        // The process id keeps test processes running side by side out of each other's folder. The
        // folder is removed first in case an earlier process with the same id left one.
        folder = std::filesystem::temp_directory_path() / ("list-input-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        StartupInitializerCatalog::ResetForTests();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

// The name becomes the test's suffix, and the message is the part of the error text that must
// appear.
struct BadList {
    const char* name;
    std::string text;
    const char* message;
};

class BadListTest : public ListInputTest, public ::testing::WithParamInterface<BadList> {};

TEST_P(BadListTest, IsAFormatExceptionNamingTheFile) {
    const std::filesystem::path path = folder / "steps.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // LoadFile reads it.
    std::ofstream(path) << GetParam().text;
    try {
        StartupInitializerCatalog::LoadFile(path);
        FAIL() << "the list loaded";
    } catch (const Runtime::FormatException& error) {
        EXPECT_THAT(error.what(), ::testing::StartsWith(path.string() + ": "));
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().message));
    }
}

// The first text opens 100000 arrays, far past the limit of 64, and the brackets balance, so depth
// is its one fault. The second holds 1e400, beyond the largest double of about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Lists, BadListTest,
    ::testing::Values(
        BadList{"Deep",
                R"({"initializers":[{"type":"StepA","x":)" + std::string(100000, '[') + std::string(100000, ']') + "}]}",
                "Start-up step list nests arrays and objects deeper than 64 levels"},
        BadList{"NumberBeyondJson", R"({"initializers":[{"type":"StepA","x":1e400}]})", "is not valid JSON"},
        BadList{"NotAnObject", R"({"initializers":[7]})", "Start-up step 0 is not an object"}),
    [](const ::testing::TestParamInfo<BadList>& info) { return std::string(info.param.name); });

TEST_F(ListInputTest, APipeOrFolderIsAReadErrorWithItsReasonAndNeverWaits) {
    // Opening a pipe for reading normally blocks until a writer appears. None does here, so a
    // loader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.json");
    for (const auto& [name, reason] : {std::pair{"pipe.json", "not a regular file (a pipe)"},
                                       std::pair{"folder.json", "not a regular file (a folder)"}}) {
        try {
            StartupInitializerCatalog::LoadFile(folder / name);
            // Records the failure without leaving the test, so the folder is still tried after the
            // pipe; FAIL would return at once.
            ADD_FAILURE() << name << " loaded";
        } catch (const Runtime::InvalidOperationException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(std::string(name) + "': " + reason));
        }
    }
}

}  // namespace
}  // namespace BootstrapperTest
