#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/SystemInfo.hpp>
#include <Vesk/Pemble/ProfileManagerIntegration/DeviceTierProvider.hpp>
#include <Vesk/Performance/TierDetectionModule/HWCapabilities.hpp>
#include <Vesk/Performance/TierDetectionModule/PerformanceTierDetector.hpp>

#include "MaliGPUInfo.h"

namespace Vesk::Performance::TierDetectionModule {
// Must be in the namespace of DetectedTier, because GoogleTest finds PrintTo by argument-dependent
// lookup. Failures then read like "High/DetectedByGpu" and not as raw bytes.
void PrintTo(const DetectedTier& detected, std::ostream* out) {
    *out << Runtime::EnumName(detected.tier) << "/" << Runtime::EnumName(detected.detectionType);
}
}  // namespace Vesk::Performance::TierDetectionModule

namespace {

using namespace Vesk::Performance::TierDetectionModule;
using Vesk::Pemble::ProfileManagerIntegration::DeviceTierProvider;
using ::testing::Contains;
using ::testing::HasSubstr;

// The stand-in library, held open for a whole test so the count it is given stays loaded.
void* StandIn() {
    // Loaded on the first call and not closed. dlopen gives the same copy to later callers of the
    // same library, so a count set here is the one the detector reads. A failed load leaves null
    // for the rest of the run.
    static void* const library = dlopen(VESK_MALI_GPU_INFO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    return library;
}

// Sets the stand-in's core count in the same library the detector loads.
void SetMaliCores(const int cores) {
    // A fatal assertion needs a void function and leaves only this helper, so the calling test
    // goes on after a failure here.
    ASSERT_NE(StandIn(), nullptr) << dlerror();
    const auto set = reinterpret_cast<void (*)(int)>(dlsym(StandIn(), "MaliGPUInfoStandInSetCoreCount"));
    ASSERT_NE(set, nullptr);
    set(cores);
}

// Databases store a model as this hash and not as text, so the tests need it to build matching
// rows.
std::int32_t Hash(const std::string& model) { return PerformanceTierDetector::GetDeterministicHashCode(model); }

class TierDetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops the library path and state an earlier test may have left, so that the count set
        // next is the one found.
        HWCapabilities::Reset();
        SetMaliCores(0);
        Engine::Debug::logMessageReceivedThreaded += handler_;
    }
    void TearDown() override {
        Engine::Debug::logMessageReceivedThreaded -= handler_;
        SetMaliCores(0);
        HWCapabilities::Reset();
        Engine::Reset();
    }

    // Two processors: "adreno 640" (High, 10 devices) and "mali-g76 mp10" (Medium, 5 devices).
    static Base TwoProcessors() {
        Base db;
        db.CreateGpuNames(2);
        db.gpuNames = {"adreno 640", "mali-g76 mp10"};
        db.gpuTiers = {Tier::High, Tier::Medium};
        db.gpuDeviceCount = {10, 5};
        return db;
    }

    // Adds one row across three parallel tables, which must stay equally long. The last argument
    // is an index into gpuNames. Write the model in lower case, since detection lowers the
    // device's name before hashing it.
    static void AddModel(Base& db, const std::string& model, const Tier tier, const std::int32_t gpu) {
        db.models.push_back(Hash(model));
        db.tiers.push_back(tier);
        db.gpuModels.push_back(gpu);
    }

    std::shared_ptr<std::vector<std::string>> lines_ = std::make_shared<std::vector<std::string>>();
    // Ordinary log lines are dropped, so a test can take an empty list to mean that nothing was
    // warned about.
    Engine::Debug::MessageHandler handler_{
        [lines = lines_](const std::string& text, const std::string&, const Engine::LogType type) {
            if (type != Engine::LogType::Log) {
                lines->push_back(text);
            }
        }};
};

// The numbers are fixed because databases store hashes: a changed algorithm would still run, but
// no stored model would be found again. Results may be negative, since the hash is a signed 32-bit
// value.
TEST_F(TierDetectionTest, DeterministicHashOverUtf16Units) {
    EXPECT_EQ(Hash(""), 757602046);
    EXPECT_EQ(Hash("abc"), -320589142);
    // One code unit past the BMP is two units: the surrogate pair goes into both lanes.
    EXPECT_NE(Hash("\xF0\x9F\x98\x80"), Hash("\xEF\xBF\xBD"));
}

// The first text is the name as a system gives it, already in lower case; the second is the form
// used in the database.
class TierDetectionUnify : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {};

TEST_P(TierDetectionUnify, GivesTheDatabaseForm) {
    EXPECT_EQ(PerformanceTierDetector::UnifyGPUName(std::get<0>(GetParam())), std::get<1>(GetParam()));
}

// The cases cover a core count written as mc, which becomes mp, and words that databases leave
// out: "(tm)", a trailing "gpu", "rogue" and a leading "samsung". A name already in database form
// comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Names, TierDetectionUnify,
                         ::testing::Values(std::make_tuple("mali-g76 mc4", "mali-g76 mp4"),
                                           std::make_tuple("mali-g76", "mali-g76"),
                                           std::make_tuple("adreno (tm) 640", "adreno 640"),
                                           std::make_tuple("adreno (tm) 640 gpu", "adreno 640"),
                                           std::make_tuple("powervr rogue ge8320", "powervr ge8320"),
                                           std::make_tuple("samsung xclipse 920", "xclipse 920"),
                                           std::make_tuple("arm mali-g52 mc2", "arm m mp2")));

class TierDetectionSameGpu : public ::testing::TestWithParam<std::tuple<const char*, const char*, bool>> {};

// The order of the arguments matters: the longer database name may extend the system's name, and
// not the other way round in these cases.
TEST_P(TierDetectionSameGpu, MaliNamesMatchAWholeWordPrefix) {
    const auto [fromBase, fromSystem, same] = GetParam();
    EXPECT_EQ(PerformanceTierDetector::IsSameGPU(fromBase, fromSystem), same);
}

// "mali-g76 mp10" matches "mali-g76" because the prefix ends at a space; in "mali-g76x mp10" it
// ends inside a word, so that is another processor. Adreno names have to be equal, so "adreno 640
// pro" is refused.
INSTANTIATE_TEST_SUITE_P(Pairs, TierDetectionSameGpu,
                         ::testing::Values(std::make_tuple("mali-g76 mp10", "mali-g76", true),
                                           std::make_tuple("mali-g76x mp10", "mali-g76", false),
                                           std::make_tuple("adreno 640", "adreno 640", true),
                                           std::make_tuple("adreno 640 pro", "adreno 640", false)));

TEST_F(TierDetectionTest, AModelFoundOnceGivesItsTierWhateverTheProcessor) {
    Base db = TwoProcessors();
    // The row points to the Adreno entry while the device reports "other gpu". The tier is still
    // Ultra, because a single model match does not consult the processor.
    AddModel(db, "pixel 7", Tier::Ultra, 0);
    const DetectedTier detected = PerformanceTierDetector::GetTierAccordingToDatabase(db, "Pixel 7", "other gpu");
    EXPECT_EQ(detected, (DetectedTier{Tier::Ultra, DetectionType::DetectedByModel}));
}

TEST_F(TierDetectionTest, AModelFoundTwiceIsDecidedByTheProcessor) {
    Base db = TwoProcessors();
    // The tiers of these rows differ from both processor tiers, so the result shows which table it
    // came from. A known processor gives High from gpuTiers and not the row's UltraLow; an unknown
    // one falls back to Low, the tier of the first row.
    AddModel(db, "twin", Tier::Low, 1);
    AddModel(db, "twin", Tier::UltraLow, 0);
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "twin", "Adreno (TM) 640 GPU"),
              (DetectedTier{Tier::High, DetectionType::DetectedByModelAndGpu}));
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "twin", "something else"),
              (DetectedTier{Tier::Low, DetectionType::DetectedByModelAndGpu}));
}

// "Mali-G76" has no core count here, so both entries match by prefix and their device counts act
// as weights. At 10 against 10 the first entry wins with Medium. With both at 0 nothing can be
// chosen, and the tier is None although the method still says DetectedByGpu.
TEST_F(TierDetectionTest, ProcessorCandidatesOfEqualWeightGiveTheFirstAndZeroWeightsGiveNone) {
    Base db;
    db.CreateGpuNames(2);
    db.gpuNames = {"mali-g76 mp10", "mali-g76 mp12"};
    db.gpuTiers = {Tier::Medium, Tier::High};
    db.gpuDeviceCount = {10, 10};
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "unknown", "Mali-G76"),
              (DetectedTier{Tier::Medium, DetectionType::DetectedByGpu}));
    db.gpuDeviceCount = {0, 0};
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "unknown", "Mali-G76"),
              (DetectedTier{Tier::None, DetectionType::DetectedByGpu}));
}

TEST_F(TierDetectionTest, TheNativeCoreCountCompletesAMaliNameForAnExactMatch) {
    Base db;
    db.CreateGpuNames(2);
    db.gpuNames = {"mali-g76 mp10", "mali-g76 mp12"};
    db.gpuTiers = {Tier::Medium, Tier::High};
    // By weight alone the mp10 entry would win, 50 to 10, and give Medium. The 12 cores complete
    // the name to "mali-g76 mp12", and that exact match gives High.
    db.gpuDeviceCount = {50, 10};
    SetMaliCores(12);
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "unknown", "Mali-G76"),
              (DetectedTier{Tier::High, DetectionType::DetectedByGpu}));
    // Names that are not Mali stay as they are, even with a core count available.
    EXPECT_EQ(PerformanceTierDetector::GenerateFullGPUName("adreno 640"), "adreno 640");
    // A name that already carries its count is not extended, or this one would end up with two.
    EXPECT_EQ(PerformanceTierDetector::GenerateFullGPUName("mali-g76 mp4"), "mali-g76 mp4");
}

TEST_F(TierDetectionTest, WithoutACoreCountTheNameStaysAndAWarningSaysSo) {
    SetMaliCores(0);
    EXPECT_EQ(PerformanceTierDetector::GenerateFullGPUName("mali-g76"), "mali-g76");
    // The message must contain the name, and it must be a warning or worse, because the handler
    // drops plain log lines.
    EXPECT_THAT(*lines_, Contains("Unable to retrieve core count for mali gpu: mali-g76"));
}

TEST_F(TierDetectionTest, AMissingLibraryCountsZeroCores) {
    HWCapabilities::SetLibraryPath("/nonexistent/libMaliGPUInfo.so");
    SetMaliCores(8);
    EXPECT_EQ(HWCapabilities::GetMaliGPUCoreCount(), 0);
    // Restores the default path. The count of 8 is still there because the helper keeps the
    // library loaded.
    HWCapabilities::Reset();
    EXPECT_EQ(HWCapabilities::GetMaliGPUCoreCount(), 8);
}

TEST_F(TierDetectionTest, AppleFamiliesNewerThanTheTableTakeTheNewestKnownTier) {
    Base db;
    db.Create(0, 10, 0);
    // Only two tiers are filled in. Family 12 gets Ultra, the last one set, while family 4 gets
    // Low and not Ultra, so the newest tier is no blanket answer. "iPad" has no comma and so no
    // family number, and detection ends without a result.
    db.iphoneTier[8] = Tier::Ultra;
    db.iphoneTier[2] = Tier::Low;
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "iPhone12,1", ""),
              (DetectedTier{Tier::Ultra, DetectionType::DetectedByInference}));
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "iPhone4,1", ""),
              (DetectedTier{Tier::Low, DetectionType::DetectedByInference}));
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "iPad", ""),
              (DetectedTier{Tier::None, DetectionType::CanNotDetect}));
}

// A machine name with a comma but no family digits, or too many, is no family: detection
// goes on instead of failing at start-up.
TEST_F(TierDetectionTest, AnEmptyOrOversizedFamilyNumberIsNoFamily) {
    EXPECT_EQ(PerformanceTierDetector::FindAppleDeviceFamily("ipad,3"), -1);
    // 99999999999 does not fit into 32 bits, where the largest signed value is 2147483647, so it
    // counts as no family instead of overflowing.
    EXPECT_EQ(PerformanceTierDetector::FindAppleDeviceFamily("iphone99999999999,1"), -1);
    EXPECT_EQ(PerformanceTierDetector::FindAppleDeviceFamily("iphone12,1"), 12);
    Base db;
    db.Create(0, 3, 3);
    // The whole table is Low, so an "iPad,3" wrongly taken for some family would show up as Low
    // and not as None.
    db.ipadTier = {Tier::Low, Tier::Low, Tier::Low};
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "iPad,3", ""),
              (DetectedTier{Tier::None, DetectionType::CanNotDetect}));
}

// The same database and device are asked twice with only the flag changed, so the difference
// between None and High can only come from the flag.
TEST_F(TierDetectionTest, IgnoringTheProcessorSkipsTheProcessorTables) {
    Base db = TwoProcessors();
    db.ignoreDetectionByGPU = true;
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "android phone", "adreno 640"),
              (DetectedTier{Tier::None, DetectionType::CanNotDetect}));
    db.ignoreDetectionByGPU = false;
    EXPECT_EQ(PerformanceTierDetector::GetTierAccordingToDatabase(db, "android phone", "adreno 640"),
              (DetectedTier{Tier::High, DetectionType::DetectedByGpu}));
}

TEST_F(TierDetectionTest, DetectTierReadsTheEngineDeviceAndReportsAMissingOrOutdatedDatabase) {
    EXPECT_EQ(PerformanceTierDetector(nullptr).DetectTier(),
              (DetectedTier{Tier::None, DetectionType::ProblemWithDatabase}));
    // A null database is reported through the detection type alone, without a warning.
    EXPECT_TRUE(lines_->empty());

    Engine::SystemInfoValues values;
    values.deviceModel = "Pixel 7";
    values.graphicsDeviceName = "Adreno (TM) 640";
    // DetectTier takes no names as arguments and reads them from SystemInfo, so the override must
    // come before the call.
    Engine::SystemInfo::Override(values);
    auto db = std::make_shared<Base>(TwoProcessors());
    // One weight for two names makes the table outdated. The first processor still has its weight,
    // so detection gives High and warns as well.
    db->gpuDeviceCount = {10};
    EXPECT_EQ(PerformanceTierDetector(db).DetectTier(), (DetectedTier{Tier::High, DetectionType::DetectedByGpu}));
    EXPECT_THAT(*lines_, Contains("PerformanceTierBase is outdated! Re-Export data from PerformanceTierBaseManager!"));
}

TEST_F(TierDetectionTest, ProviderTurnsABrokenDatabaseIntoTheUndetectedTierWithAWarning) {
    Engine::SystemInfoValues values;
    values.deviceModel = "pixel 7";
    Engine::SystemInfo::Override(values);
    auto db = std::make_shared<Base>();
    // ParseBase would refuse tables of different lengths, so the broken state has to be built by
    // hand.
    db->models = {Hash("pixel 7")};  // no tier row for it
    const DeviceTierProvider provider(db);
    EXPECT_EQ(provider.Tier(), Tier::None);
    EXPECT_EQ(provider.DetectionType(), DetectionType::CanNotDetect);
    // Exactly one warning is allowed, and the check is fatal because front() on an empty vector is
    // undefined.
    ASSERT_EQ(lines_->size(), 1u);
    EXPECT_THAT(lines_->front(), HasSubstr("Device tier detection failed"));
}

TEST_F(TierDetectionTest, ProviderKeepsWhatItDetected) {
    Engine::SystemInfoValues values;
    values.deviceModel = "pixel 7";
    Engine::SystemInfo::Override(values);
    auto db = std::make_shared<Base>();
    // Index 0 points into an empty processor table, which does no harm: the model is found once,
    // so the processor is not looked up.
    AddModel(*db, "pixel 7", Tier::Ultra, 0);
    const DeviceTierProvider provider(db);
    // Changes the database after the provider was built. The provider still answers Ultra, so
    // later edits do not alter a tier already handed out for the session.
    db->tiers[0] = Tier::Low;
    EXPECT_EQ(provider.Tier(), Tier::Ultra);
    EXPECT_EQ(provider.DetectionType(), DetectionType::DetectedByModel);
}

}  // namespace
