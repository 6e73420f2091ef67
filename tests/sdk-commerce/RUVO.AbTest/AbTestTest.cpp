#include <gmock/gmock.h>
#include "ruvo_ab_test.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/AbTest/API/AbTest.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/ModuleApiBase/Marshaling/MultiLevelStructAllocator.hpp>
#include <Vesk/RUVO/RootDirProvider/API/RootDirProvider.hpp>

#include <BuildInfo.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Vesk::RUVO::AbTest::API::AbTest;
using Vesk::RUVO::AbTest::API::HandlerPtr;
using Vesk::RUVO::AbTest::API::Text;
using Vesk::RUVO::AbTest::Data::AbTestExperimentData;
using Vesk::RUVO::AbTest::Data::AbTestExperimentDataState;
using Vesk::RUVO::JsonRpc::Data::JsonRpcError;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Names = std::vector<std::optional<std::string>>;

// The two entries are what "sync 2" counts after a fetch. "colors" has three cases, so its case
// number must be below 3, and its version 4 is visible before a fetch.
constexpr const char* Experiments = R"({"experiments":[{"name":"colors","cases":3,"version":4},{"name":"hint","cases":1,"version":1}]})";

class AbTestTest : public ::testing::Test {
protected:
    // The exit handlers set by tests capture their locals by reference, and those are gone by now.
    // One left in place would write into dead variables when a later test caused a callback
    // exception.
    void TearDown() override { NativeAllocationsManager::ClearCallbackExceptionExitHandler(); }
    template <typename F>
    F Control(const char* name) const {
        // F must spell out the function's exact C signature, since a C symbol carries no types to
        // check it against.
        return library.Get<F>(name);
    }
    void* Instance(const AbTest& module) const { return reinterpret_cast<void*>(module.NativeInstancePtr()); }
    void SetExperiments(const AbTest& module, const char* json) const {
        Control<void (*)(void*, const char*)>("ruvo_ab_test_standin_set_experiments")(Instance(module), json);
    }
    void Drain(const AbTest& module) const { Control<void (*)(void*)>("ruvo_ab_test_standin_drain")(Instance(module)); }
    void Hold(const AbTest& module) const { Control<void (*)(void*, int32_t)>("ruvo_ab_test_standin_hold_fetches")(Instance(module), 1); }
    void FireSync(const AbTest& module, const char* const* names, std::uint64_t count) const {
        // The pointer and the count go through as given, which lets tests pair a null array with a
        // count of zero or with one that is far too large.
        Control<void (*)(void*, const char* const*, std::uint64_t)>("ruvo_ab_test_standin_fire_data_sync")(Instance(module),
                                                                                                             names, count);
    }
    void FireFailure(const AbTest& module, std::int64_t id, const Marshaling_C_API_JsonRpcError* error) const {
        Control<void (*)(void*, std::int64_t, const Marshaling_C_API_JsonRpcError*)>("ruvo_ab_test_standin_fire_failure")(
            Instance(module), id, error);
    }

    TestSupport::StandinLibrary library{"libruvo-ab-test"};
};

TEST_F(AbTestTest, AFetchMakesTheExperimentsFetchedAndTellsTheDataSyncSubscribers) {
    AbTest module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Text("https://ab.example"));
    // The experiments are set before the registration, so that the name registered next is already
    // known with its version.
    SetExperiments(module, Experiments);
    module.RegisterExperiment(Text("colors"));
    // Before the fetch the version is already 4, while the case is still 0 and the state initial.
    EXPECT_EQ(module.GetExperimentData(Text("colors")),
              AbTestExperimentData(0, 4, AbTestExperimentDataState::RUVO_AB_TEST_EXPERIMENT_DATA_STATE_INITIAL, false));
    std::vector<std::string> events;
    HandlerPtr sync;
    HandlerPtr fetch;
    module.SubscribeDataSync([&](Names names) { events.push_back("sync " + std::to_string(names.size())); }, sync);
    // The success and the sync callback append to one vector, which makes their order visible:
    // success first, then the data sync.
    const std::int64_t id = module.FetchAssignments([&] { events.push_back("success"); },
                                                    [&](std::optional<JsonRpcError>) { events.push_back("failure"); }, fetch);
    EXPECT_GT(id, 0);
    // The events are complete only after this; read earlier, the vector could still be empty.
    Drain(module);
    EXPECT_THAT(events, ::testing::ElementsAre("success", "sync 2"));
    // Which case is assigned is left open, so only its range is checked. The exposed mark is
    // looked for in the next plain read, which shows that it was stored.
    const AbTestExperimentData data = module.GetExperimentDataAndSetExposed(Text("colors"));
    EXPECT_EQ(data.State, AbTestExperimentDataState::RUVO_AB_TEST_EXPERIMENT_DATA_STATE_FETCHED);
    EXPECT_LT(data.CaseNum, 3u);
    EXPECT_TRUE(module.GetExperimentData(Text("colors")).IsExposedToUser);
    // An unknown name and a null name both answer the invalid state; neither throws.
    EXPECT_EQ(module.GetExperimentData(Text("unknown")).State,
              AbTestExperimentDataState::RUVO_AB_TEST_EXPERIMENT_DATA_STATE_INVALID);
    EXPECT_EQ(module.GetExperimentData(std::nullopt).State,
              AbTestExperimentDataState::RUVO_AB_TEST_EXPERIMENT_DATA_STATE_INVALID);
    sync->Dispose();
    fetch->Dispose();
    module.Dispose();
}

TEST_F(AbTestTest, TheExperimentsComeFromTheGamesAsset) {
    const std::string assets = std::string(BuildInfo::SourceRoot) + "/assets";
    // The module gets the address of this provider, so the provider is created before it and
    // disposed after it.
    Vesk::RUVO::RootDirProvider::API::RootDirProvider folders(nullptr, "", "", "", assets, "");
    AbTest module(nullptr, nullptr, nullptr, &folders, nullptr, nullptr, nullptr, Text("u"));
    EXPECT_EQ(module.GetExperimentData(Text("board_colors")),
              AbTestExperimentData(0, 1, AbTestExperimentDataState::RUVO_AB_TEST_EXPERIMENT_DATA_STATE_INITIAL, false));
    module.Dispose();
    folders.Dispose();
}

// The asset goes through the bounded reader: a FIFO, a link to a device or a folder is
// refused at once with a warning naming the file, as is text that is not JSON; a real
// number in an experiment no longer empties the list.
struct AssetCase {
    // Serves as the test's name and as part of its folder name, so it must be unique among the
    // cases and hold only characters that GoogleTest accepts in a test name.
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* logged;       // in the warning, or "" for none
    std::int32_t version;     // of "colors", when it is read
};
// GoogleTest calls this when it prints the parameter; without it the struct would be shown as raw
// bytes.
void PrintTo(const AssetCase& asset, std::ostream* out) { *out << asset.name; }

// TEST_F and TEST_P tests cannot share one suite, so the asset cases get a class of their own that
// still has the helpers above.
class AbTestAssetTest : public AbTestTest, public ::testing::WithParamInterface<AssetCase> {};

TEST_P(AbTestAssetTest, IsReadOrRefusedWithAWarning) {
    // The process id and the case name keep simultaneous runs and different cases apart, as in
    // "ab-assets-4711Fifo". Leftovers of an earlier process with the same id are removed first.
    const std::filesystem::path assets = std::filesystem::path(::testing::TempDir()) /
                                         ("ab-assets-" + std::to_string(getpid()) + GetParam().name);
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "sdk");
    const std::filesystem::path file = assets / "sdk" / "AbTestExperiments.json";
    // The file has to be in place before the module is constructed, because the constructor is
    // what reads it.
    GetParam().make(file);
    Vesk::RUVO::RootDirProvider::API::RootDirProvider folders(nullptr, "", "", "", assets.string(), "");
    ::testing::internal::CaptureStderr();
    // The capture spans the construction alone, so the log holds what was written while the asset
    // was read.
    AbTest module(nullptr, nullptr, nullptr, &folders, nullptr, nullptr, nullptr, Text("u"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    // An empty text skips both checks; the RealNumber case is judged by its version.
    if (*GetParam().logged != '\0') {
        EXPECT_THAT(log, ::testing::HasSubstr(file.string() + ": "));
        EXPECT_THAT(log, ::testing::HasSubstr(GetParam().logged));
    }
    // A refused asset leaves "colors" unknown, which reads as version 0. When the file is
    // accepted, the version is the 4 written in it.
    EXPECT_EQ(module.GetExperimentData(Text("colors")).Version, GetParam().version);
    module.Dispose();
    folders.Dispose();
    std::filesystem::remove_all(assets);
}

// The temporary stream is closed at the end of the statement, so the text is completely written
// before the module opens the file.
void Put(const std::filesystem::path& file, const char* text) { std::ofstream(file) << text; }

// Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends, so a
// plain read of either could hang the test. The folder and the cut-off JSON fail in quieter ways,
// but must leave the same version 0.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AbTestAssetTest,
    ::testing::Values(
        AssetCase{"Fifo", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "not read", 0},
        AssetCase{"Device", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
                  "not read", 0},
        AssetCase{"Folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }, "not read", 0},
        AssetCase{"NotJson", [](const std::filesystem::path& f) { Put(f, R"({"experiments":[)"); }, "not valid JSON", 0},
        AssetCase{"RealNumber",
                  [](const std::filesystem::path& f) {
                      // The weight of 0.5 is the real number in question. The fields around it
                      // must still be read, giving version 4.
                      Put(f, R"({"experiments":[{"name":"colors","cases":3,"version":4,"weight":0.5}]})");
                  },
                  "", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AbTestTest, NoServerUrlFailsTheFetchWithAJsonRpcErrorAndANullErrorStaysNull) {
    AbTest module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, std::nullopt);
    std::vector<std::optional<JsonRpcError>> errors;
    HandlerPtr first;
    module.FetchAssignments([] {}, [&](std::optional<JsonRpcError> e) { errors.push_back(e); }, first);
    Drain(module);
    ASSERT_EQ(errors.size(), 1u);
    ASSERT_TRUE(errors[0].has_value());
    EXPECT_EQ(errors[0]->Message, Text("No server URL is set."));
    EXPECT_EQ(errors[0]->Data, std::nullopt);
    // Turned on only after the first fetch has been answered by the library itself. The second one
    // then stays open for FireFailure, which passes a null error pointer.
    Hold(module);
    HandlerPtr second;
    const std::int64_t id = module.FetchAssignments([] {}, [&](std::optional<JsonRpcError> e) { errors.push_back(e); }, second);
    FireFailure(module, id, nullptr);
    // Checking the count first shows that the failure callback did run; the null error is then an
    // empty optional in the second place.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], std::nullopt);
    first->Dispose();
    second->Dispose();
    module.Dispose();
}

TEST_F(AbTestTest, ACancelledFetchIsNotAnswered) {
    AbTest module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Text("u"));
    Hold(module);
    int calls = 0;
    HandlerPtr fetch;
    const std::int64_t id = module.FetchAssignments([&] { ++calls; }, [&](std::optional<JsonRpcError>) { ++calls; }, fetch);
    // The first cancel finds the pending fetch and answers true, the second finds nothing left.
    // The drain afterwards gives a stray answer its chance to arrive before the count is checked.
    EXPECT_TRUE(module.CancelFetchCallbacks(id));
    EXPECT_FALSE(module.CancelFetchCallbacks(id));
    Drain(module);
    EXPECT_EQ(calls, 0);
    fetch->Dispose();
    module.Dispose();
}

TEST_F(AbTestTest, DataSyncNamesAreCopiedWithNullsKeptAndAnEmptyListDelivered) {
    AbTest module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Text("u"));
    std::vector<Names> seen;
    HandlerPtr sync;
    const std::int64_t id = module.SubscribeDataSync([&](Names names) { seen.push_back(names); }, sync);
    // The null sits in the middle so that dropping it would be seen: the result must have three
    // entries with the gap in second place.
    const char* names[] = {"a", nullptr, "c"};
    FireSync(module, names, 3);
    FireSync(module, nullptr, 0);
    // No drain is needed before this, as the fire function has delivered both calls by the time it
    // returns. The empty list counts as a delivery, hence 2.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Names{Text("a"), std::nullopt, Text("c")}));
    EXPECT_TRUE(seen[1].empty());
    EXPECT_TRUE(module.UnsubscribeDataSync(id));
    EXPECT_FALSE(module.UnsubscribeDataSync(id));
    sync->Dispose();
    module.Dispose();
}

// A count past the largest array length takes the exception path before anything is read.
TEST_F(AbTestTest, ADataSyncCountPastTheLimitReachesTheExitHookAndDeliversNothing) {
    std::vector<std::string> failures;
    // The handler gets the exception as a pointer, so it is rethrown to reach its text. The info
    // string in front of it names the callback entry that failed.
    NativeAllocationsManager::SetCallbackExceptionExitHandler([&](std::exception_ptr error, const std::string& info) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            failures.push_back(info + ": " + e.what());
        }
    });
    AbTest module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Text("u"));
    int calls = 0;
    HandlerPtr sync;
    module.SubscribeDataSync([&](Names) { ++calls; }, sync);
    // One more than 2147483647, the largest signed 32-bit value. The array pointer is null, so
    // reading a name before checking the count would crash instead of giving the message below.
    FireSync(module, nullptr, 2147483648ull);
    EXPECT_EQ(calls, 0);
    EXPECT_THAT(failures, ::testing::ElementsAre("AbTest.RuvoAbTestApiSubscribeDataSyncCallback: Array experimentNames is "
                                                 "out of range. Length 2147483648, max length 2147483647"));
    sync->Dispose();
    module.Dispose();
}

TEST(AbTestCount, TheLargestArrayLengthPassesAndOneMoreThrows) {
    EXPECT_EQ(Vesk::RUVO::AbTest::Data::ExperimentNamesCount(0), 0);
    EXPECT_EQ(Vesk::RUVO::AbTest::Data::ExperimentNamesCount(2147483647ull), 2147483647);
    // The count arrives as an unsigned 64-bit value and leaves as a signed 32-bit one; without the
    // check, 2147483648 would typically turn into -2147483648.
    EXPECT_THROW(Vesk::RUVO::AbTest::Data::ExperimentNamesCount(2147483648ull), Runtime::IndexOutOfRangeException);
}

TEST_F(AbTestTest, ANullSuccessCallbackTakesTheExceptionPathWithTheEntryName) {
    std::vector<std::string> names;
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& info) { names.push_back(info); });
    AbTest module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Text("u"));
    HandlerPtr fetch;
    // Both callbacks are null, but the fetch succeeds because a URL is set, so just the success
    // entry reports an exception.
    module.FetchAssignments(nullptr, nullptr, fetch);
    Drain(module);
    EXPECT_THAT(names, ::testing::ElementsAre("AbTest.RuvoAbTestApiFetchAssignmentsSuccessCallback"));
    fetch->Dispose();
    module.Dispose();
}

TEST_F(AbTestTest, ANullInstanceThrowsTheModulesTextAndLeavesNoInstance) {
    Control<void (*)()>("ruvo_ab_test_standin_fail_next_instantiate")();
    try {
        // The constructor throws, so no object comes into being and there is nothing to dispose.
        AbTest module(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Text("u"));
        FAIL() << "constructed";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate AbTest Module.");
    }
}

TEST(AbTestExperimentDataRecord, ReadsAnyByteAsExposedAndKeepsAnUnknownState) {
    // The last field is the exposed byte: 2 must read as true like any other non-zero value. The
    // state 7 must stay 7.
    const Marshaling_C_API_AbTestExperimentData native{7, -1, 7, 2};
    const AbTestExperimentData data = AbTestExperimentData::MarshalingReader::GetInstanceFromNative(native);
    EXPECT_TRUE(data.IsExposedToUser);
    EXPECT_EQ(static_cast<std::int32_t>(data.State), 7);
    EXPECT_EQ(data.CaseNum, 7u);
    // Address zero stands for a missing record and gives an empty optional without being read.
    EXPECT_EQ(AbTestExperimentData::MarshalingReader::GetInstance(0), std::nullopt);
}

TEST(AbTestExperimentDataRecord, HashesFromTwoAndWritesSixteenBytesWithZeroPadding) {
        // Four zero fields: 2 folded four times with 397, in wrapping 32-bit arithmetic.
    std::uint32_t expectedHash = 2;
    // The product runs 794, 315218, 125141546 and then 49681193762, which wraps to 2436553506, or
    // -1858413790 as a signed value. It is kept unsigned because signed overflow is undefined.
    for (int i = 0; i < 4; ++i) {
        expectedHash *= 397u;
    }
    EXPECT_EQ(AbTestExperimentData().GetHashCode(), static_cast<std::int32_t>(expectedHash));
    const AbTestExperimentData data(5, 6, AbTestExperimentDataState::RUVO_AB_TEST_EXPERIMENT_DATA_STATE_FETCHED, true);
    Vesk::RUVO::ModuleApiBase::Marshaling::MultiLevelStructAllocator allocator;
    const auto address = data.MarshalingAllocMemory(allocator);
    unsigned char bytes[16];
    std::memcpy(bytes, reinterpret_cast<const void*>(address), sizeof bytes);
    // Three little-endian 32-bit numbers, 5, 6 and the state 2, are followed by the exposed byte
    // and three bytes of padding. The comparison covers the padding too, so it has to be written
    // as zeros and not left as it was.
    const unsigned char expected[16] = {5, 0, 0, 0, 6, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);
    EXPECT_EQ(AbTestExperimentData::MarshalingReader::GetInstance(address), std::optional<AbTestExperimentData>(data));
    // The record's memory came through this allocator, so both reads of the address are done
    // before it is disposed.
    allocator.Dispose();
}

}  // namespace
