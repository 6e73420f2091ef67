// The tier database asset: the shipped one read and asked about devices this game meets,
// and broken files refused with the file and the field named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <Runtime/Exceptions.hpp>
#include <Vesk/Performance/TierDetectionModule/BaseReader.hpp>
#include <Vesk/Performance/TierDetectionModule/PerformanceTierDetector.hpp>

namespace {

using namespace Vesk::Performance::TierDetectionModule;
using ::testing::HasSubstr;

// VESK_ASSETS_DIR is a string the build must define, so these tests read the real asset from that
// folder and not a copy.
const std::filesystem::path ShippedDatabase = std::filesystem::path(VESK_ASSETS_DIR) / "profiles" / "TierDatabase.json";

// Model and renderer are the raw names a device reports, in their original case and spelling. The
// last member matters as much as the tier, since the same tier can be reached by model, by
// processor or by inference.
struct Device {
    const char* model;
    const char* renderer;
    Tier tier;
    DetectionType how;
};

class ShippedDatabaseTest : public ::testing::TestWithParam<Device> {};

TEST_P(ShippedDatabaseTest, KnowsTheDevice) {
    // Read anew for each device, so no case depends on another; a database that cannot be read
    // makes every device fail.
    const std::shared_ptr<const Base> database = ReadBase(ShippedDatabase);
    const Device& device = GetParam();
    const DetectedTier detected = PerformanceTierDetector::GetTierAccordingToDatabase(*database, device.model, device.renderer);
    // The enum name is added to the message because the cases have no name generator and show up
    // by index only.
    EXPECT_EQ(detected.tier, device.tier) << Runtime::EnumName(detected.tier);
    EXPECT_EQ(detected.detectionType, device.how) << Runtime::EnumName(detected.detectionType);
}

// "Unknown Phone" is there to miss the model table, so the renderer decides. The Samsung phone is
// found by its model before its processor matters. Two llvmpipe versions must give the same
// result, so the version text may not influence the match. The iPhone is placed by its family
// number, and "Null Device" shows the outcome when nothing matches: tier None with CanNotDetect.
INSTANTIATE_TEST_SUITE_P(
    Devices, ShippedDatabaseTest,
    ::testing::Values(Device{"PC", "llvmpipe (LLVM 15.0.6, 256 bits)", Tier::Medium, DetectionType::DetectedByGpu},
                      Device{"PC", "llvmpipe (LLVM 14.0.6, 256 bits)", Tier::Medium, DetectionType::DetectedByGpu},
                      Device{"samsung SM-G991B", "Mali-G78", Tier::High, DetectionType::DetectedByModel},
                      Device{"Unknown Phone", "Adreno (TM) 640", Tier::High, DetectionType::DetectedByGpu},
                      Device{"Unknown Phone", "Mali-G52 MC2", Tier::Low, DetectionType::DetectedByGpu},
                      Device{"Unknown Phone", "PowerVR Rogue GE8320", Tier::UltraLow, DetectionType::DetectedByGpu},
                      Device{"Unknown Phone", "Samsung Xclipse 920", Tier::High, DetectionType::DetectedByGpu},
                      Device{"iPhone14,2", "Apple A15 GPU", Tier::Ultra, DetectionType::DetectedByInference},
                      Device{"PC", "Null Device", Tier::None, DetectionType::CanNotDetect}));

// The tables run in parallel: entry i of models belongs to entry i of tiers, and entry i of
// gpuNames to entry i of gpuDeviceCount.
TEST(BaseReaderTest, TheShippedTablesAreConsistent) {
    const std::shared_ptr<const Base> database = ReadBase(ShippedDatabase);
    EXPECT_EQ(database->tiers.size(), database->models.size());
    // ParseBase accepts a weight table shorter than the names, as a later test shows, so a shipped
    // database with missing weights is noticed only by this comparison.
    EXPECT_EQ(database->gpuDeviceCount.size(), database->gpuNames.size());
    // If the flag were set, the processor tables would be skipped and the devices above that are
    // DetectedByGpu would no longer be found.
    EXPECT_FALSE(database->ignoreDetectionByGPU);
    // A floor, not an exact count: the table may grow or change, but a nearly empty export fails.
    EXPECT_GT(database->gpuNames.size(), 50u);
}

// The name is the suffix of the test name and must be unique. The last member is the piece of the
// error message that tells this fault from the others.
struct Broken {
    const char* name;
    const char* text;
    const char* says;
};

class BrokenDatabaseTest : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenDatabaseTest, IsRefusedNamingTheSourceAndTheField) {
    try {
        // ParseBase takes the text directly, so no file is opened; the second argument serves as
        // the source name that the message must repeat.
        ParseBase(GetParam().text, "db.json");
        FAIL() << "accepted";
    } catch (const Runtime::FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr("db.json"));
        EXPECT_THAT(error.what(), HasSubstr(GetParam().says));
    }
}



// Processor indices count from zero, so with one name both 1 and -1 are refused. The lengths of
// gpuTiers and gpuNames must agree in both directions, while gpuDeviceCount is refused here only
// for being longer. ModelTablesDiffer has too few entries in gpuModels as well, yet the message
// names tiers, so that table is reported first; FewerProcessorsThanModels gives tiers the right
// length to reach the gpuModels check. FlagNotBool shows that the number 1 does not pass for true.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenDatabaseTest,
    ::testing::Values(Broken{"NotJson", "{", "not valid JSON"}, Broken{"NotAnObject", "[]", "must be a JSON object"},
                      Broken{"TooDeep", R"({"models": [[[1]]]})", "deeper than"},
                      Broken{"MissingTable", R"({"models": [], "tiers": []})", "gpuNames: is missing"},
                      Broken{"TierOutOfRange", R"({"models": [1], "tiers": [7], "gpuModels": [0], )" "\"gpuNames\": [\"a\"], \"gpuTiers\": [3], \"gpuDeviceCount\": [1], \"iphoneTier\": [], \"ipadTier\": []}", "tiers[0]"},
                      Broken{"ProcessorPastNames", R"({"models": [1], "tiers": [3], "gpuModels": [1], )" "\"gpuNames\": [\"a\"], \"gpuTiers\": [3], \"gpuDeviceCount\": [1], \"iphoneTier\": [], \"ipadTier\": []}", "gpuModels[0]"},
                      Broken{"ModelTablesDiffer", R"({"models": [1, 2], "tiers": [3], "gpuModels": [0], )" "\"gpuNames\": [\"a\"], \"gpuTiers\": [3], \"gpuDeviceCount\": [1], \"iphoneTier\": [], \"ipadTier\": []}", "tiers: has 1 entries"},
                      Broken{"FewerGpuTiersThanNames", R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": ["a", "b"], "gpuTiers": [3], "gpuDeviceCount": [1, 1], "iphoneTier": [], "ipadTier": []})", "gpuTiers: has 1 entries, gpuNames has 2"},
                      Broken{"MoreGpuTiersThanNames", R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": ["a"], "gpuTiers": [3, 4], "gpuDeviceCount": [1], "iphoneTier": [], "ipadTier": []})", "gpuTiers: has 2 entries, gpuNames has 1"},
                      Broken{"MoreWeightsThanNames", R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": ["a"], "gpuTiers": [3], "gpuDeviceCount": [1, 1], "iphoneTier": [], "ipadTier": []})", "gpuDeviceCount: has 2 entries"},
                      Broken{"FewerProcessorsThanModels", R"({"models": [1, 2], "tiers": [3, 3], "gpuModels": [0], "gpuNames": ["a"], "gpuTiers": [3], "gpuDeviceCount": [1], "iphoneTier": [], "ipadTier": []})", "gpuModels: has 1 entries"},
                      Broken{"ProcessorBeforeNames", R"({"models": [1], "tiers": [3], "gpuModels": [-1], "gpuNames": ["a"], "gpuTiers": [3], "gpuDeviceCount": [1], "iphoneTier": [], "ipadTier": []})", "gpuModels[0]"},
                      Broken{"TierPastUltra", R"({"models": [1], "tiers": [3], "gpuModels": [0], "gpuNames": ["a"], "gpuTiers": [7], "gpuDeviceCount": [1], "iphoneTier": [], "ipadTier": []})", "gpuTiers[0]"},
                      Broken{"NegativeTier", R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": [], "gpuTiers": [], "gpuDeviceCount": [], "iphoneTier": [-1], "ipadTier": []})", "iphoneTier[0]"},
                      Broken{"NameNotText", R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": [4])" ", \"gpuTiers\": [3], \"gpuDeviceCount\": [1], \"iphoneTier\": [], \"ipadTier\": []}", "gpuNames[0]"},
                      Broken{"NegativeWeight", R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": ["a"], "gpuTiers": [3], "gpuDeviceCount": [-1], "iphoneTier": [], "ipadTier": []})", "gpuDeviceCount[0]"},
                      Broken{"FlagNotBool", R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": ["a"], "gpuTiers": [3], "gpuDeviceCount": [1], "iphoneTier": [], "ipadTier": [], "ignoreDetectionByGPU": 1})", "ignoreDetectionByGPU"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two names with a single weight are accepted, unlike one name with two weights in the cases
// above. PerformanceTierDetector warns about such a database and can still use it, so refusing it
// here would take that away.
TEST(BaseReaderTest, AnOutdatedWeightTableIsReadForDetectionToReport) {
    const std::shared_ptr<const Base> database = ParseBase(
        R"({"models": [], "tiers": [], "gpuModels": [], "gpuNames": ["a", "b"], "gpuTiers": [3, 4], "gpuDeviceCount": [1], "iphoneTier": [], "ipadTier": []})",
        "db.json");
    EXPECT_EQ(database->gpuNames.size(), 2u);
    // The short table keeps its own length and is not padded, since the difference in size is what
    // shows that the data is outdated.
    EXPECT_EQ(database->gpuDeviceCount.size(), 1u);
}

TEST(BaseReaderTest, AFolderIsNoDatabase) {
    // The folder's name ends in .json on purpose: what counts is the kind of the path, not its
    // extension.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tier_database_folder.json";
    std::filesystem::create_directories(folder);
    // The call is wrapped in a lambda because ThrowsMessage has to invoke it itself to catch the
    // exception.
    EXPECT_THAT([&] { ReadBase(folder); },
                ::testing::ThrowsMessage<Runtime::FormatException>(
                    HasSubstr("Could not read '" + folder.string() + "': not a regular file (a folder)")));
    // Still reached when the expectation fails, since EXPECT_THAT does not leave the test.
    std::filesystem::remove_all(folder);
}

}  // namespace
