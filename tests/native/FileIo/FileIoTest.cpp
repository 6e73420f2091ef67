#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <TestSupport/ChildProcess.hpp>

#include "FileIo/FileIo.hpp"

namespace fs = std::filesystem;
using FileIo::ReadStatus;

namespace {

constexpr std::uint64_t kCap = 1024 * 1024;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

long MaxResidentKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("fileio-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::all);  // a child without privileges walks it too
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

struct KindCase {
    const char* name;
    void (*make)(const fs::path& path);
    ReadStatus status;
    const char* content;  // what reads, when status is Read
    const char* reason;   // a part of the error text, when it is not
};

class ReadBoundedTest : public FileIoTest, public ::testing::WithParamInterface<KindCase> {};

// Every kind of thing a path can name: only a regular file within its cap is read, and
// every refusal says which file and why. The pipe has no writer: a blocking open would hang.
TEST_P(ReadBoundedTest, ReadsRegularFilesWithinTheCapOnly) {
    const fs::path path = folder / "store.json";
    GetParam().make(path);
    const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kCap);
    EXPECT_EQ(read.status, GetParam().status) << read.error;
    if (GetParam().status == ReadStatus::Read) {
        EXPECT_EQ(read.content, GetParam().content);
        EXPECT_EQ(read.error, "");
    } else {
        EXPECT_EQ(read.content, "");
        EXPECT_NE(read.error.find("'" + path.string() + "'"), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(GetParam().reason), std::string::npos) << read.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadBoundedTest,
    ::testing::Values(
        KindCase{"Regular", [](const fs::path& p) { std::ofstream(p) << "{\"coins\":120}"; }, ReadStatus::Read, "{\"coins\":120}", ""},
        KindCase{"Empty", [](const fs::path& p) { std::ofstream{p}; }, ReadStatus::Read, "", ""},
        KindCase{"LinkToARegularFile",
                 [](const fs::path& p) {
                     std::ofstream(p.string() + ".real") << "linked";
                     fs::create_symlink(p.filename().string() + ".real", p);
                 },
                 ReadStatus::Read, "linked", ""},
        KindCase{"Missing", [](const fs::path&) {}, ReadStatus::Missing, nullptr, "No such file"},
        KindCase{"DanglingLink", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, ReadStatus::Missing, nullptr,
                 "No such file"},
        KindCase{"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ReadStatus::Unreadable, nullptr,
                 "not a regular file (a pipe)"},
        KindCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, ReadStatus::Unreadable, nullptr,
                 "not a regular file (a folder)"},
        KindCase{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, ReadStatus::Unreadable,
                 nullptr, "not a regular file (a device)"},
        KindCase{"PathThroughAFile",
                 [](const fs::path& p) {
                     // store.json/.. is not a folder: even root cannot read below a file.
                     std::ofstream(p.parent_path() / "blocker") << "x";
                     fs::create_symlink("blocker/inner.json", p);
                 },
                 ReadStatus::Unreadable, nullptr, "Not a directory"},
        KindCase{"OneByteOverTheCap", [](const fs::path& p) { std::ofstream(p) << std::string(kCap + 1, 'x'); },
                 ReadStatus::TooLarge, nullptr, "1048577 bytes, more than the 1048576 allowed"}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace

TEST_F(FileIoTest, AFileAtItsCapReadsWhole) {
    const fs::path path = folder / "cap.bin";
    std::ofstream(path) << std::string(kCap, 'x');
    const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kCap);
    ASSERT_TRUE(read.Ok()) << read.error;
    EXPECT_EQ(read.content.size(), kCap);
}

// A sparse 1 GiB file costs no disk; reading it would cost 1 GiB of memory. It is refused
// before a byte is read, so the process stays small (measured in a child, whose peak
// resident size starts fresh).
TEST_F(FileIoTest, AnOversizedFileIsRefusedBeforeItIsRead) {
    const fs::path path = folder / "huge.json";
    std::ofstream{path};
    fs::resize_file(path, std::uint64_t{1} << 30);
    const int grownKiB = TestSupport::RunInChild([&] {
        const long before = MaxResidentKiB();
        const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kCap);
        if (read.status != ReadStatus::TooLarge) {
            return 255;
        }
        return static_cast<int>(std::min<long>((MaxResidentKiB() - before) / 1024, 254));  // MiB
    });
    EXPECT_LT(grownKiB, 16) << "MiB grown while refusing a 1 GiB file (255: it was not refused)";
}

// No read permission. Root reads every file, so as root the read runs in a child that
// has given up root first.
TEST_F(FileIoTest, AFileWithoutReadPermissionIsUnreadableNotMissing) {
    const fs::path path = folder / "locked.json";
    std::ofstream(path) << "{}";
    fs::permissions(path, fs::perms::none);
    const int outcome = TestSupport::RunInChild([&] {
        if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) {
            return 2;
        }
        const FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kCap);
        const bool named = read.error.find("'" + path.string() + "': Permission denied") != std::string::npos;
        return read.status == ReadStatus::Unreadable && read.errorNumber == EACCES && named ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0) << "2: could not give up root";
}

TEST_F(FileIoTest, AWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = (folder / "a.json").string();
    ASSERT_TRUE(FileIo::WriteAtomically(path, "first, and longer").ok);
    ASSERT_TRUE(FileIo::WriteAtomically(path, "second").ok);
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(FileIo::TemporaryOf(path), path + ".tmp");
}

// A writer killed between its write and its rename leaves "<file>.tmp"; the next write
// clears it and the file it replaces was never touched.
TEST_F(FileIoTest, TheNextWriteRemovesATemporaryLeftByAKill) {
    const std::string path = (folder / "a.json").string();
    ASSERT_TRUE(FileIo::WriteAtomically(path, "kept").ok);
    const int outcome = TestSupport::RunInChild([&] {
        std::ofstream(path + ".tmp") << "half a sa";
        ::raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(outcome, -1);
    ASSERT_TRUE(fs::exists(path + ".tmp"));
    EXPECT_EQ(ReadAll(path), "kept");
    ASSERT_TRUE(FileIo::WriteAtomically(path, "next").ok);
    EXPECT_EQ(ReadAll(path), "next");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// The write is cut short by the file system (a file-size limit makes writes past 4 KiB
// fail, as a full disk would): the failure is reported, the previous file is whole and
// the temporary is gone.
TEST_F(FileIoTest, AWriteCutShortKeepsThePreviousFileAndRemovesTheTemporary) {
    const std::string path = (folder / "a.json").string();
    ASSERT_TRUE(FileIo::WriteAtomically(path, "previous").ok);
    const int outcome = TestSupport::RunInChild([&] {
        TestSupport::LimitFileSize(4096);
        const FileIo::WriteResult written = FileIo::WriteAtomically(path, std::string(256 * 1024, 'x'));
        return !written.ok && written.errorNumber == EFBIG && written.error.find("'" + path + ".tmp'") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(ReadAll(path), "previous");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

// The rename fails (a folder with content stands at the path): the temporary goes too.
TEST_F(FileIoTest, AFailedRenameRemovesTheTemporary) {
    const fs::path path = folder / "a.json";
    fs::create_directories(path / "inside");
    const FileIo::WriteResult written = FileIo::WriteAtomically(path.string(), "lost");
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find("Could not replace '" + path.string() + "'"), std::string::npos) << written.error;
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_TRUE(fs::is_directory(path / "inside"));
}

// Only a regular file counts as a stale temporary: a pipe of that name is left, and the
// write fails at once instead of waiting for a reader.
TEST_F(FileIoTest, APipeAtTheTemporaryPathFailsTheWriteWithoutBlocking) {
    const fs::path path = folder / "a.json";
    std::ofstream(path) << "kept";
    ASSERT_EQ(::mkfifo((folder / "a.json.tmp").c_str(), 0600), 0);
    EXPECT_FALSE(FileIo::WriteAtomically(path.string(), "lost").ok);
    EXPECT_EQ(fs::status(folder / "a.json.tmp").type(), fs::file_type::fifo);
    EXPECT_EQ(ReadAll(path), "kept");
}

// A link keeps its link: the file it names is replaced, in its own folder.
TEST_F(FileIoTest, AWriteThroughALinkReplacesTheLinkedFile) {
    fs::create_directory(folder / "real");
    std::ofstream(folder / "real" / "prefs.json") << "old";
    const fs::path link = folder / "prefs.json";
    fs::create_symlink(fs::path("real") / "prefs.json", link);
    ASSERT_TRUE(FileIo::WriteAtomically(link.string(), "new").ok);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(folder / "real" / "prefs.json"), "new");
    EXPECT_FALSE(fs::exists(folder / "real" / "prefs.json.tmp"));
}

// A link that leads to a pipe (or a device) is never written through: the rename would
// replace the node itself.
TEST_F(FileIoTest, AWriteThroughALinkToSomethingNotARegularFileIsRefused) {
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path link = folder / "prefs.json";
    fs::create_symlink("pipe", link);
    const FileIo::WriteResult result = FileIo::WriteAtomically(link.string(), "new");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("not a regular file"), std::string::npos) << result.error;
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(folder / "pipe.tmp"));
}
