// Stored settings from files the game did not write: every bad file gives defaults and a
// clear log line, a corrupt one is kept aside, and an unreadable one is never written over.
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <TestSupport/ChildProcess.hpp>

#include "EngineFixture.hpp"

using namespace Engine;
using namespace EngineTest;

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class PlayerPrefsInputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fs::create_directories(dataDir);
    }
    void Restart() {
        Engine::Reset();
        Application::SetPersistentDataPathForTests(dataDir.string());
    }
    void UseDataFile(const std::string& name) {
        fs::copy_file(fs::path(ENGINE_CORE_TEST_DATA) / "prefs" / name, PlayerPrefs::FilePath());
    }
    int FilesKeptAside() const {
        int kept = 0;
        for (const auto& entry : fs::directory_iterator(dataDir)) {
            kept += entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0 ? 1 : 0;
        }
        return kept;
    }
};

struct CorruptFile {
    const char* file;
    const char* reason;
};

class CorruptPrefsFileTest : public PlayerPrefsInputTest, public ::testing::WithParamInterface<CorruptFile> {};

// Only numbers and text are stored: any other content is corrupt, kept aside with the reason.
TEST_P(CorruptPrefsFileTest, IsKeptAsideWithTheReason) {
    UseDataFile(GetParam().file);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("music", 0.5f), 0.5f);
    EXPECT_TRUE(Logged(GetParam().reason)) << testing::PrintToString(lines);
    EXPECT_EQ(FilesKeptAside(), 1);
    PlayerPrefs::SetFloat("music", -6.0f);
    EXPECT_TRUE(PlayerPrefs::Save());
}

INSTANTIATE_TEST_SUITE_P(Files, CorruptPrefsFileTest,
                         ::testing::Values(CorruptFile{"nested.json", "nested lists or objects"},
                                           CorruptFile{"list.json", "nested lists or objects"},
                                           CorruptFile{"boolean.json", "\"music\" holds true or false"},
                                           CorruptFile{"null.json", "\"music\" holds null"},
                                           CorruptFile{"huge-number.json", "could not be read"},
                                           CorruptFile{"nul-padded.json", "holds a NUL byte at offset 14"}));

// Deep nesting is refused before it is parsed, so it costs no time and is never rewritten.
TEST_F(PlayerPrefsInputTest, DeeplyNestedSettingsAreRefusedBeforeParsing) {
    const int depth = 100000;
    std::ofstream(PlayerPrefs::FilePath()) << "{\"a\":" << std::string(depth, '[') << std::string(depth, ']') << "}";
    EXPECT_EQ(PlayerPrefs::GetInt("a", 3), 3);
    EXPECT_TRUE(Logged("nested lists or objects"));
    EXPECT_EQ(FilesKeptAside(), 1);
}

// Numbers are read only into types that hold them; a whole number serves a decimal key,
// and every value replaced by the default is logged.
TEST_F(PlayerPrefsInputTest, NumbersOutOfRangeOrOfAnotherTypeGiveTheDefaultAndAreLogged) {
    UseDataFile("out-of-range.json");
    EXPECT_EQ(PlayerPrefs::GetInt("level", 5), 5);
    EXPECT_TRUE(Logged("\"level\" holds 4294967297"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("music", 0.0f), 0.0f);
    EXPECT_TRUE(Logged("\"music\" holds 1e+39"));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("sound", 0.0f), -20.0f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("voice", 0.0f), 0.0f);
    EXPECT_TRUE(Logged("\"voice\" holds \"-10\""));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ui", 0.0f), 0.5f);
    EXPECT_EQ(FilesKeptAside(), 0);
}

TEST_F(PlayerPrefsInputTest, ANonFiniteFloatIsRefusedAndTheFileStaysReadable) {
    PlayerPrefs::SetFloat("music", -3.0f);
    PlayerPrefs::SetFloat("music", std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("music", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(Logged("not a finite number"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("music"), -3.0f);
    EXPECT_EQ(FilesKeptAside(), 0);
}

// Text that is not UTF-8 is stored with U+FFFD in its place; no save throws, and every
// later save (the one at quit too) still works.
TEST_F(PlayerPrefsInputTest, InvalidUtf8IsSavedReplacedAndSavingNeverThrows) {
    PlayerPrefs::SetString("name", "Ad\xFF" "a");
    bool saved = false;
    EXPECT_NO_THROW(saved = PlayerPrefs::Save());
    EXPECT_TRUE(saved);
    PlayerPrefs::SetInt("level", 2);
    EXPECT_NO_THROW(saved = PlayerPrefs::Save());
    EXPECT_TRUE(saved);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ad\xEF\xBF\xBD" "a");
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
}

struct UnreadablePath {
    const char* name;
    void (*make)(const fs::path& path);
    const char* reason;
};

class UnreadablePrefsTest : public PlayerPrefsInputTest, public ::testing::WithParamInterface<UnreadablePath> {};

// A path that cannot be opened is not a corrupt file: reported as such, left where it is,
// and the game runs on settings in memory that are never saved over it.
TEST_P(UnreadablePrefsTest, IsLeftAloneAndTheSettingsLiveInMemory) {
    const fs::path path = PlayerPrefs::FilePath();
    GetParam().make(path);
    PlayerPrefs::SetInt("level", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_TRUE(Logged("cannot be opened (Could not read '" + path.string() + "': " + GetParam().reason))
        << testing::PrintToString(lines);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(FilesKeptAside(), 0);
    EXPECT_FALSE(fs::is_regular_file(path));
    EXPECT_TRUE(fs::exists(fs::symlink_status(path)));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadablePrefsTest,
    ::testing::Values(UnreadablePath{"Folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file (a folder)"},
                      UnreadablePath{"Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                                     "not a regular file (a pipe)"},
                      UnreadablePath{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                                     "not a regular file (a device)"}),
    [](const ::testing::TestParamInfo<UnreadablePath>& info) { return std::string(info.param.name); });

// Root reads any file, so as root the reads run in a child that has given up root.
TEST_F(PlayerPrefsInputTest, AFileWithoutReadPermissionIsLeftAlone) {
    std::ofstream(PlayerPrefs::FilePath()) << "{\"level\": 9}";
    fs::permissions(PlayerPrefs::FilePath(), fs::perms::none);
    fs::permissions(dataDir, fs::perms::all);
    const int outcome = TestSupport::RunInChild([this] {
        if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) {
            return 10;
        }
        if (PlayerPrefs::GetInt("level", 1) != 1 || !Logged("Permission denied")) {
            return 11;
        }
        PlayerPrefs::SetInt("level", 2);
        return PlayerPrefs::Save() ? 12 : 0;
    });
    EXPECT_EQ(outcome, 0) << "10: could not give up root, 11: read or not logged, 12: saved over it";
    fs::permissions(PlayerPrefs::FilePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadAll(PlayerPrefs::FilePath()), "{\"level\": 9}");
}

// Larger than any settings file: corrupt, kept aside without being read.
TEST_F(PlayerPrefsInputTest, AnOversizedFileIsKeptAsideUnread) {
    std::ofstream{PlayerPrefs::FilePath()};
    fs::resize_file(PlayerPrefs::FilePath(), std::uintmax_t{1} << 30);
    EXPECT_EQ(PlayerPrefs::GetInt("level", 1), 1);
    EXPECT_TRUE(Logged("1073741824 bytes, more than the 1048576 allowed")) << testing::PrintToString(lines);
    EXPECT_EQ(FilesKeptAside(), 1);
}

// Save never writes a file its reader would refuse: settings that fill the 1 MiB cap
// exactly are saved and read back; one byte more is refused, said, and the file keeps
// the last settings saved.
TEST_F(PlayerPrefsInputTest, SettingsPastTheReadCapAreNotSavedAndTheFileKeepsTheLastOnes) {
    constexpr std::uint64_t cap = 1u << 20;
    PlayerPrefs::SetString("note", "");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::uint64_t overhead = fs::file_size(PlayerPrefs::FilePath());
    const std::string fits(cap - overhead, 'a');
    PlayerPrefs::SetString("note", fits);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(fs::file_size(PlayerPrefs::FilePath()), cap);
    PlayerPrefs::SetString("note", fits + "a");
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(Logged("more than the 1048576 the settings file may hold")) << testing::PrintToString(lines);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("note"), fits);
    EXPECT_EQ(FilesKeptAside(), 0);
}

TEST_F(PlayerPrefsInputTest, ALinkedSettingsFileIsUpdatedThroughItsLink) {
    const fs::path real = dataDir / "elsewhere.json";
    std::ofstream(real) << "{\"level\": 1}";
    fs::create_symlink(real, PlayerPrefs::FilePath());
    PlayerPrefs::SetInt("level", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_symlink(PlayerPrefs::FilePath()));
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 2);
    EXPECT_THAT(ReadAll(real), ::testing::HasSubstr("\"level\": 2"));
}

TEST_F(PlayerPrefsInputTest, ATemporaryLeftByAKilledSaveIsRemovedAtStart) {
    std::ofstream(PlayerPrefs::FilePath()) << "{\"level\": 4}";
    std::ofstream(PlayerPrefs::FilePath() + ".tmp") << "{\"lev";
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 4);
    EXPECT_FALSE(fs::exists(PlayerPrefs::FilePath() + ".tmp"));
}

}  // namespace
