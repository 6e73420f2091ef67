/*
 * Checks how the run configuration is read from a JSON file and from the environment, above all
 * what happens to input it refuses. ReadJson throws a FormatException that names the member, while
 * Load, given a file it refuses, logs one line and returns the defaults. The log capture is
 * created before Load so that it sees that line. The keys written by the tests contain a marker
 * word, and the tests check that it does not appear in the log.
 */
#include <gmock/gmock.h>

#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVOInitializer/Configs/RuvoRunConfiguration.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

using Vesk::RUVOInitializer::RuvoRunConfiguration;

TEST(RunConfigurationTest, NewAssetHasTheDefaults) {
    const RuvoRunConfiguration c;
    EXPECT_FALSE(c.UseLazyInitialization());
    EXPECT_FALSE(c.InitializeWithYield());
    EXPECT_EQ(c.TaskQueueProcessTasksTimeLimit(), 0);
    EXPECT_EQ(c.ServerUrl(), "");
    EXPECT_EQ(c.RuvoFolder(), "");
    EXPECT_EQ(c.NetworkMonitorTimeoutInterval(), 300000);
    EXPECT_EQ(c.JsonRpcRequestTimeout(), 60000);
    EXPECT_EQ(c.JsonRpcBatchSize(), 25u);
    EXPECT_EQ(c.IdentityModuleRetryInterval(), 200);
}

// The committed asset carries no key: every API key and identifier is left to whoever
// ships the game.
TEST(RunConfigurationTest, CommittedAssetReadsCleanlyWithEveryKeyEmpty) {
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(std::filesystem::path(RUVO_ASSETS_DIR) / "sdk" / "RuvoRunConfiguration.json");
    EXPECT_TRUE(logs.Lines().empty());
    // The default is false, so true shows that the asset itself was read and that the defaults did
    // not take its place.
    EXPECT_TRUE(c->UseLazyInitialization());
    EXPECT_EQ(c->MediationApiKeyIos(), "");
    EXPECT_EQ(c->MediationApiKeyAndroid(), "");
    EXPECT_EQ(c->pBrazeIosApiKey(), "");
    EXPECT_EQ(c->pBrazeAndroidApiKey(), "");
    EXPECT_EQ(c->pBrazeAndroidFirebaseSenderId(), "");
    EXPECT_EQ(c->SSLCertificate(), "");
}

TEST(RunConfigurationTest, WrongTypeOrRangeNamesTheMember) {
    struct Case {
        nlohmann::json fields;
        const char* member;
    };
    for (const Case& c : {Case{{{"useLazyInitialization", "yes"}}, "useLazyInitialization"},
                          Case{{{"jsonRpcBatchSize", -1}}, "jsonRpcBatchSize"},
                          Case{{{"serverUrl", 3}}, "serverUrl"}}) {
        RuvoRunConfiguration configuration;
        try {
            configuration.ReadJson(c.fields);
            ADD_FAILURE() << c.member << ": no exception";
        } catch (const Runtime::FormatException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.member));
        }
    }
}

TEST(RunConfigurationTest, UnreadableFileIsLoggedAndTheDefaultsStandIn) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ruvo_run_configuration_bad.json";
    {
        std::ofstream out(file);
        out << "{ \"useLazyInitialization\": true, ";
    }
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(file);
    // The flag was already set to true before the point where the text breaks off, yet the default
    // comes back: a file is taken whole or not at all.
    EXPECT_FALSE(c->UseLazyInitialization());
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_THAT(logs.Lines()[0], ::testing::HasSubstr(file.string()));
    std::filesystem::remove(file);
}

// A key the parser cannot take (a control character inside it) fails the asset, and the
// error names the member and the byte, never the text around it.
TEST(RunConfigurationTest, AnErrorInAnApiKeyNamesTheMemberAndThePositionNeverTheKey) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "ruvo_run_configuration_key.json";
    // The escape \x01 ends at the t, which is no hex digit. Bytes count from 1: the text up to and
    // including the opening quote of the key takes 41, the 16 characters after it end at 57, and
    // the control character is byte 58.
    std::ofstream(file, std::ios::binary) << "{\"veskAppId\":1,\"mediationApiKeyAndroid\":\"SECRETINASSET789\x01tail\"}";
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(file);
    EXPECT_EQ(c->MediationApiKeyAndroid(), "");
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_THAT(logs.Lines()[0], ::testing::HasSubstr("not valid JSON at byte 58 in the value of \"mediationApiKeyAndroid\""));
    EXPECT_THAT(logs.Lines()[0], ::testing::Not(::testing::HasSubstr("SECRET")));
    std::filesystem::remove(file);
}

struct MisplacedValueCase {
    const char* name;
    const char* text;
    const char* logged;  // the member, where its value begins, and what it is
};

class RunConfigurationMisplacedValueTest : public ::testing::TestWithParam<MisplacedValueCase> {};

// A key pasted into a member of another type: the error names the member and the byte
// where its value begins, never the value.
TEST_P(RunConfigurationMisplacedValueTest, NamesTheMemberAndThePositionNeverTheValue) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ruvo_run_configuration_misplaced_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary) << GetParam().text;
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(file);
    // Removed before the first assertion that can end the test, so a failure leaves no file
    // behind.
    std::filesystem::remove(file);
    // This is the default 0 even in the case where a valid 1 comes first: a refused file hands
    // over nothing that was read before the error.
    EXPECT_EQ(c->VeskAppId(), 0);
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_THAT(logs.Lines()[0], ::testing::HasSubstr(GetParam().logged));
    EXPECT_THAT(logs.Lines()[0], ::testing::Not(::testing::HasSubstr("SECRET")));
}

// Byte positions count from 1 and include white space. In the first case the brace is byte 1, the
// quoted name takes 2 to 12 and the colon 13, so the value begins at 14. In the last case the name
// occurs twice, and 28 is where the second value begins.
INSTANTIATE_TEST_SUITE_P(
    Members, RunConfigurationMisplacedValueTest,
    ::testing::Values(
        MisplacedValueCase{"TextInANumber", R"({"veskAppId":"SECRETKEY1234567"})",
                           R"(the member "veskAppId" at byte 14: a text is not a whole number in range (32-bit))"},
        MisplacedValueCase{"ArrayInANumber", R"({"serverUrl":"x", "jsonRpcBatchSize" : ["SECRETKEY1234567"]})",
                           R"(the member "jsonRpcBatchSize" at byte 40: an array is not)"},
        MisplacedValueCase{"TextInABoolean", "{\n  \"useLazyInitialization\": \"SECRETKEY1234567\"}",
                           R"(the member "useLazyInitialization" at byte 30: a text is not a boolean)"},
        // The same name in a nested object is another member.
        MisplacedValueCase{"ObjectInAText", R"({"mediationApiKeyIos":{"k":"SECRET"},"a":{"mediationApiKeyIos":1}})",
                           R"(the member "mediationApiKeyIos" at byte 23: an object is not a text)"},
        MisplacedValueCase{"TheLastOfTwo", R"({"veskAppId":1,"veskAppId":"SECRETKEY"})",
                           R"(the member "veskAppId" at byte 28: a text is not)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunConfigurationTest, AnEnvironmentKeyWithAControlCharacterIsRefusedWithoutShowingIt) {
    ::setenv("VESK_RUVO_PROMOTIONS_API_KEY_ANDROID", "SECRETINENV456\ttail", 1);
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(std::filesystem::path(RUVO_ASSETS_DIR) / "sdk" / "RuvoRunConfiguration.json");
    ::unsetenv("VESK_RUVO_PROMOTIONS_API_KEY_ANDROID");
    // The variable is unset again before any assertion, since the environment is shared by the
    // whole process. The refused value leaves the key as the asset has it, empty.
    EXPECT_EQ(c->pBrazeAndroidApiKey(), "");
    ASSERT_EQ(logs.Lines().size(), 1u);
    // Counted from 0, unlike the bytes of a file: the 14 characters before the tab take positions
    // 0 to 13, so the tab is at 14.
    EXPECT_THAT(logs.Lines()[0], ::testing::HasSubstr("VESK_RUVO_PROMOTIONS_API_KEY_ANDROID holds a control character at position 14"));
    EXPECT_THAT(logs.Lines()[0], ::testing::Not(::testing::HasSubstr("SECRET")));
}

// The edges of the refused range: the last control character below the space and DEL are
// refused, the space and the last printable character are kept.
TEST(RunConfigurationTest, AnEnvironmentKeyIsRefusedAtEachEdgeOfTheControlCharacters) {
    // The codes are 0x1F and 0x7F on the refused side, 0x20 and 0x7E on the kept side. The space
    // is the last character of its key, so the case also shows that the value is not trimmed.
    for (const auto& [key, kept] : {std::pair<std::string, bool>{"KEY\x1F", false}, {"KEY\x7F", false},
                                    {"KEY ", true}, {"KEY~", true}}) {
        ::setenv("VESK_RUVO_PROMOTIONS_API_KEY_ANDROID", key.c_str(), 1);
        TestSupport::SafeLogCapture logs;
        const auto c = RuvoRunConfiguration::Load(std::filesystem::path(RUVO_ASSETS_DIR) / "sdk" / "RuvoRunConfiguration.json");
        ::unsetenv("VESK_RUVO_PROMOTIONS_API_KEY_ANDROID");
        EXPECT_EQ(c->pBrazeAndroidApiKey(), kept ? key : "") << static_cast<int>(key.back());
        EXPECT_EQ(logs.Lines().size(), kept ? 0u : 1u) << static_cast<int>(key.back());
    }
}

struct FileKindCase {
    const char* name;
    void (*make)(const std::filesystem::path& path);
    const char* reason;
};

class RunConfigurationFileTest : public ::testing::TestWithParam<FileKindCase> {
protected:
    // Runs after a failed assertion as well. remove_all does not follow symbolic links, so it
    // deletes the link and leaves /dev/zero alone.
    void TearDown() override { std::filesystem::remove_all(path_); }
    std::filesystem::path path_ = std::filesystem::temp_directory_path() / ("ruvo_run_configuration_kind_" + std::to_string(::getpid()));
};

// No kind of file blocks start-up or is read whole: each is refused, logged with the file
// and the reason, and the defaults stand in.
TEST_P(RunConfigurationFileTest, IsRefusedAndTheDefaultsStandIn) {
    GetParam().make(path_);
    TestSupport::SafeLogCapture logs;
    const auto c = RuvoRunConfiguration::Load(path_);
    EXPECT_FALSE(c->UseLazyInitialization());
    ASSERT_EQ(logs.Lines().size(), 1u);
    EXPECT_THAT(logs.Lines()[0], ::testing::HasSubstr(path_.string()));
    EXPECT_THAT(logs.Lines()[0], ::testing::HasSubstr(GetParam().reason));
}

// The pipe has no writer, so an ordinary open for reading would block, and /dev/zero never reaches
// an end. The link is reported as a device, which is what it leads to.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RunConfigurationFileTest,
    ::testing::Values(
        FileKindCase{"Pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(a pipe)"},
        FileKindCase{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "(a folder)"},
        FileKindCase{"LinkToDevZero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
                     "(a device)"},
        FileKindCase{"OversizedSparseFile",
                     [](const std::filesystem::path& p) {
                         // resize_file needs an existing file, so an empty one is created first.
                         std::ofstream{p};
                         // The size is 1073741824 bytes, far above the limit of 262144; on a file
                         // system with sparse files it takes almost no room.
                         std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
                     },
                     "more than the 262144 allowed"},
        FileKindCase{"NulPadded",
                     [](const std::filesystem::path& p) {
                         // The length is given because a C string would end at the first NUL and
                         // leave valid JSON. The object takes 30 bytes, offsets 0 to 29, so the
                         // first NUL is at offset 30; two NULs and a brace bring the total to 33.
                         std::ofstream(p, std::ios::binary) << std::string("{\"useLazyInitialization\":true}\0\0{", 33);
                     },
                     "NUL byte at offset 30"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
