/*
 * Exercises the atomic file write and the moving aside of files against a real temporary folder,
 * checking both the contents and the files left behind. The fixture creates the folder before each
 * test and deletes it afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Runtime/Exceptions.hpp"
#include "Runtime/SaveFile.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, not as an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("savefile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

}  // namespace

TEST_F(SaveFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = (folder / "a.json").string();
    // The first text is longer, so overwriting without truncation would leave its tail behind
    // "second".
    Runtime::WriteFileAtomically(path, "first, and longer");
    Runtime::WriteFileAtomically(path, "second");
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SaveFileTest, AFailedWriteKeepsThePreviousFile) {
    const std::string path = (folder / "a.json").string();
    Runtime::WriteFileAtomically(path, "kept");
    fs::create_directory(path + ".tmp");  // the temporary cannot be created
    EXPECT_THROW(Runtime::WriteFileAtomically(path, "lost"), Runtime::Exception);
    EXPECT_EQ(ReadAll(path), "kept");
}

TEST_F(SaveFileTest, MovingAsideNeverOverwritesAnEarlierCopy) {
    const std::string path = (folder / "a.json").string();
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // move.
    std::ofstream(path) << "one";
    const std::string first = Runtime::MoveFileAside(path);
    std::ofstream(path) << "two";
    const std::string second = Runtime::MoveFileAside(path);
    EXPECT_NE(first, second);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadAll(first), "one");
    EXPECT_EQ(ReadAll(second), "two");
    EXPECT_THROW(Runtime::MoveFileAside(path), Runtime::Exception);  // nothing left to move
}
