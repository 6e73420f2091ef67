/*
 * Follows the crash-reporting settings from JSON into the configuration asset, through the wrapper
 * the reporter reads them from, and on to the matching of log messages against skip rules.
 * ReadJson gets in-memory text and throws on a wrong member, whereas Load gets a path and answers
 * trouble with a logged error and a default asset. The Load tests see those errors through a
 * handler on the threaded log event, which has to be subscribed before the call and removed while
 * the captured vector still exists.
 */
#include <gmock/gmock.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Runtime/Exceptions.hpp>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Vesk/CrashAnalytics/Configuration/CrashAnalyticsConfiguration.hpp"
#include "Vesk/CrashAnalytics/Configuration/CrashReporterConfigurationImpl.hpp"
#include "Vesk/CrashAnalytics/Configuration/SkipReportUtil.hpp"

namespace {

using namespace Vesk::CrashAnalytics;

TEST(CrashConfigurationTest, TheAssetReadsItsMembersAndKeepsDefaultsForAbsentOnes) {
    CrashAnalyticsConfiguration asset;
    asset.ReadJson(nlohmann::json::parse(R"({
        "Environment": "Staging", "DefaultBuildId": "1042", "CrashCriteria": 6, "EnableConsoleCommands": true,
        "SkipCrashConfigurations": {"crashConfigs": [{"errorRegex": "^Shader", "doNotReport": true},
                                                     {"errorRegex": "timeout"}]}})"));
    EXPECT_EQ(asset.Environment, "Staging");
    EXPECT_EQ(asset.DefaultBuildId, "1042");
    // The number is read as a combination of flags: 6 stands for ERRORS and EXCEPTIONS together.
    EXPECT_EQ(asset.crashCriteria, CrashCriteria::ERRORS | CrashCriteria::EXCEPTIONS);
    EXPECT_TRUE(asset.EnableConsoleCommands);
    EXPECT_FALSE(asset.EnableZombieModeReporting);
    // ASSERT rather than EXPECT, because the next lines dereference the pointer and index the
    // list; going on after a failure would crash the test program.
    ASSERT_NE(asset.skipCrashConfigurations, nullptr);
    ASSERT_EQ(asset.skipCrashConfigurations->crashConfigs.size(), 2u);
    EXPECT_TRUE(asset.skipCrashConfigurations->crashConfigs[0].doNotReport);
    // The second rule leaves doNotReport out, which reads as false.
    EXPECT_FALSE(asset.skipCrashConfigurations->crashConfigs[1].doNotReport);
}

TEST(CrashConfigurationTest, DefaultsAreExceptionsAndNativeReportingWithoutAMirror) {
    const auto asset = std::make_shared<CrashAnalyticsConfiguration>();
    const CrashReporterConfigurationImpl config(asset);
    EXPECT_EQ(config.GetCrashCriteria(), CrashCriteria::EXCEPTIONS);
    EXPECT_TRUE(config.EnableNativeCrashReporting());
    EXPECT_FALSE(config.EnableZombieReporting());
    EXPECT_EQ(config.WorkingDirectory(), "crashReporter");
    // The wrapper shares the asset and reads it at each call, so a change made after construction
    // shows at once.
    asset->WorkingDirectory = "crashes";
    EXPECT_EQ(config.WorkingDirectory(), "crashes");
}

TEST(CrashConfigurationTest, WrongMembersAreRefusedByName) {
    // The cases are a number out of range on either side, a fraction, a string for a boolean, a
    // number for a string, and a rule without errorRegex, which is required although doNotReport
    // is not.
    for (const char* text : {R"({"CrashCriteria": 8})", R"({"CrashCriteria": -1})", R"({"CrashCriteria": 1.5})",
                             R"({"EnableConsoleCommands": "yes"})", R"({"DefaultBuildId": 7})",
                             R"({"SkipCrashConfigurations": {"crashConfigs": [{"doNotReport": true}]}})"}) {
        CrashAnalyticsConfiguration asset;
        EXPECT_THROW(asset.ReadJson(nlohmann::json::parse(text)), Runtime::FormatException) << text;
    }
}

TEST(SkipReportUtilTest, TheFirstMatchingRuleInListOrderWins) {
    auto rules = std::make_shared<SkipCrashConfigurations>();
    // Both patterns match "timeout", the dot standing for its "o", so only the list order decides
    // which rule comes back.
    rules->crashConfigs = {{"time.ut", false}, {"timeout", true}};
    const SkipReportUtil util(rules);
    const auto rule = util.GetSkipConfig("a network timeout happened");
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->errorRegex, "time.ut");
    EXPECT_FALSE(util.GetSkipConfig("all fine").has_value());
    // A null rule list is accepted and matches nothing.
    EXPECT_FALSE(SkipReportUtil(nullptr).GetSkipConfig("timeout").has_value());
}

// A long message must not take the logging thread down: the library's expressions recurse
// per character for patterns like "x*y".
TEST(SkipReportUtilTest, AVeryLongMessageIsSearchedWithoutOverflowingTheStack) {
    auto rules = std::make_shared<SkipCrashConfigurations>();
    rules->crashConfigs = {{"x*y", false}, {"^Shader", true}};
    const SkipReportUtil util(rules);
    // The message holds no "y", so the first rule must fail after facing a million characters, and
    // the search must still go on to "^Shader".
    const std::string longMessage = "Shader failed " + std::string(1'000'000, 'x');
    std::optional<SkipCrashConfig> rule;
    // The lambda writes to a local by reference, so the join has to come before rule is read.
    std::thread([&] { rule = util.GetSkipConfig(longMessage); }).join();
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(rule->errorRegex, "^Shader");
    EXPECT_FALSE(util.GetSkipConfig(std::string(1'000'000, 'x')).has_value());
}

TEST(SkipReportUtilTest, AnInvalidPatternIsRefusedWhenTheRulesAreMade) {
    auto rules = std::make_shared<SkipCrashConfigurations>();
    rules->crashConfigs = {{"(unclosed", false}};
    // The constructor itself throws; no message has to be searched to find the bad pattern.
    EXPECT_THROW(SkipReportUtil{rules}, Runtime::ArgumentException);
}

}  // namespace

namespace {

TEST(CrashConfigurationLoadTest, TheCommittedAssetLoadsWithoutErrors) {
    std::vector<std::string> errors;
    const Engine::Debug::MessageHandler capture([&](const std::string& message, const std::string&, Engine::LogType type) {
        if (type == Engine::LogType::Error) {
            errors.push_back(message);
        }
    });
    Engine::Debug::logMessageReceivedThreaded += capture;
    const auto asset = Vesk::CrashAnalytics::CrashAnalyticsConfiguration::Load(
        std::filesystem::path(Engine::Application::streamingAssetsPath()) / "crash" / "CrashAnalyticsConfiguration.json");
    // The handler refers to the local errors vector, so it must be gone before the test returns.
    Engine::Debug::logMessageReceivedThreaded -= capture;
    // The streamed text is evaluated only on failure, when the vector has at least one element for
    // front().
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(asset->crashCriteria, Vesk::CrashAnalytics::CrashCriteria::EXCEPTIONS);
    EXPECT_EQ(asset->Environment, "Development");
}

TEST(CrashConfigurationLoadTest, AMissingOrWrongFileGivesTheDefaultsAndAnErrorNamingIt) {
    const auto folder = std::filesystem::temp_directory_path() / ("vesk_crash_config_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // DefaultBuildId is valid here but stands beside a refused member; the check for an empty
    // value below shows that nothing of a bad file is kept.
    std::ofstream(folder / "wrong.json") << R"({"CrashCriteria": 99, "DefaultBuildId": "kept?"})";
    // Kinds that must neither block nor be read whole.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    // /dev/zero has no end, so a loader reading up to end of file would never return.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json");
    std::ofstream{folder / "huge.json"};
    // Extends the empty file to 1 GiB without writing its content.
    std::filesystem::resize_file(folder / "huge.json", std::uintmax_t{1} << 30);
    for (const char* name : {"missing.json", "wrong.json", "pipe.json", "zero.json", "huge.json"}) {
        std::vector<std::string> errors;
        const Engine::Debug::MessageHandler capture([&](const std::string& message, const std::string&, Engine::LogType type) {
            if (type == Engine::LogType::Error) {
                errors.push_back(message);
            }
        });
        Engine::Debug::logMessageReceivedThreaded += capture;
        const auto asset = Vesk::CrashAnalytics::CrashAnalyticsConfiguration::Load(folder / name);
        Engine::Debug::logMessageReceivedThreaded -= capture;
        // Exactly one error for each file, checked with ASSERT because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_THAT(errors[0], ::testing::HasSubstr(name));
        EXPECT_EQ(asset->DefaultBuildId, "");
        EXPECT_EQ(asset->crashCriteria, Vesk::CrashAnalytics::CrashCriteria::EXCEPTIONS);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
