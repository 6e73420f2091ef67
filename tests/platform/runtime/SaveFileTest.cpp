#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <TestSupport/ChildProcess.hpp>

#include "Runtime/Exceptions.hpp"
#include "Runtime/SaveFile.hpp"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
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

// The save is cut short by the file system (the file-size limit of a child process makes
// every write past 4 KiB fail, as a full disk would). Whatever was written, the previous
// save must still be there, whole, and the failure reported.
TEST_F(SaveFileTest, AWriteCutShortKeepsThePreviousFileWhole) {
    const std::string path = (folder / "a.json").string();
    Runtime::WriteFileAtomically(path, "previous save");
    const std::string large(256 * 1024, 'x');
    const int outcome = TestSupport::RunInChild([&] {
        TestSupport::LimitFileSize(4096);
        try {
            Runtime::WriteFileAtomically(path, large);
        } catch (const Runtime::Exception&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(outcome, 0) << "a write cut short was reported as success";
    EXPECT_EQ(ReadAll(path), "previous save");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

struct ReadCase {
    const char* name;
    void (*make)(const fs::path& path);
    const char* reason;  // in the error when nothing can be read; nullptr when the file reads
};

class ReadFileWithinTest : public SaveFileTest, public ::testing::WithParamInterface<ReadCase> {};

// Only a regular file within the cap is read; anything else is a FormatException naming
// the file and the reason (never an empty text), and a pipe without a writer does not block.
TEST_P(ReadFileWithinTest, ReadsRegularFilesOnly) {
    const fs::path path = folder / "save.json";
    GetParam().make(path);
    if (GetParam().reason == nullptr) {
        EXPECT_EQ(Runtime::ReadFileWithin(path.string(), 64), "{\"lives\":3}");
        return;
    }
    try {
        const std::string text = Runtime::ReadFileWithin(path.string(), 64);
        ADD_FAILURE() << "read as '" << text << "'";
    } catch (const Runtime::FormatException& error) {
        EXPECT_EQ(std::string(error.what()), "Could not read '" + path.string() + "': " + GetParam().reason);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadFileWithinTest,
    ::testing::Values(
        ReadCase{"RegularFile", [](const fs::path& p) { std::ofstream(p) << "{\"lives\":3}"; }, nullptr},
        ReadCase{"Missing", [](const fs::path&) {}, "No such file or directory"},
        ReadCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file (a folder)"},
        ReadCase{"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file (a pipe)"},
        ReadCase{"OverTheCap", [](const fs::path& p) { std::ofstream(p) << std::string(65, ' '); },
                 "65 bytes, more than the 64 allowed for this file"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// A linked settings file keeps its link: the file the link names is replaced, in its own
// folder, and the link still reads the new content.
TEST_F(SaveFileTest, AWriteThroughALinkReplacesTheLinkedFile) {
    fs::create_directory(folder / "real");
    const fs::path target = folder / "real" / "prefs.json";
    std::ofstream(target) << "old";
    const fs::path link = folder / "prefs.json";
    fs::create_symlink(fs::path("real") / "prefs.json", link);
    Runtime::WriteFileAtomically(link.string(), "new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(ReadAll(link), "new");
    EXPECT_FALSE(fs::exists(folder / "real" / "prefs.json.tmp"));
    EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp"));
}

// A killed save leaves "<file>.tmp"; readers clear it at start and the file stays.
TEST_F(SaveFileTest, AStaleTemporaryIsRemovedAndTheFileKept) {
    const fs::path path = folder / "a.json";
    std::ofstream(path) << "kept";
    std::ofstream(folder / "a.json.tmp") << "half a sa";
    Runtime::RemoveStaleTemporary(path.string());
    EXPECT_FALSE(fs::exists(folder / "a.json.tmp"));
    EXPECT_EQ(ReadAll(path), "kept");
}

// Only a regular file counts as stale: a folder or pipe of that name is left, and a save
// over it fails at once with the reason instead of waiting on the pipe.
TEST_F(SaveFileTest, APipeAtTheTemporaryPathFailsTheWriteWithoutBlocking) {
    const fs::path path = folder / "a.json";
    std::ofstream(path) << "kept";
    ASSERT_EQ(::mkfifo((folder / "a.json.tmp").c_str(), 0600), 0);
    Runtime::RemoveStaleTemporary(path.string());
    EXPECT_TRUE(fs::exists(folder / "a.json.tmp"));
    EXPECT_THROW(Runtime::WriteFileAtomically(path.string(), "lost"), Runtime::Exception);
    EXPECT_EQ(ReadAll(path), "kept");
}
