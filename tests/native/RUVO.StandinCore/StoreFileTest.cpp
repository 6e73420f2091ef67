// The stand-ins' store base: a damaged file is kept aside under a name of its own and the
// store starts afresh; a file that cannot be read is left alone, in memory, never
// overwritten; every case names the file in a warning; ids continue past a lost store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AccountStandin/Store.hpp"
#include "StandinCore/Files.hpp"
#include "StandinCore/StoreFile.hpp"

namespace {

namespace fs = std::filesystem;
using AccountStandin::Json;
using AccountStandin::Store;
using ::testing::HasSubstr;

// Reads all bytes, NULs included. A path that cannot be opened yields an empty string and no
// error, so an empty result does not show that the file exists.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so a store opened next sees the whole text.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Gives each test a folder of its own, named from the process id and the test's name, so test
// processes running side by side do not share state.
class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::path(::testing::TempDir()) / ("store-" + std::to_string(getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        // A parameterised test's name holds a slash, as in "IsLeftAsItIsAndNeverOverwritten/Fifo",
        // so the path can be two levels deep and needs create_directories rather than
        // create_directory.
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path File() const { return folder_ / "state.json"; }
    std::vector<fs::path> Copies() const {
        std::vector<fs::path> copies;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            // rfind with start 0 can match only at the beginning, which makes this a prefix test.
            // Directory order is unspecified, so callers that expect several copies must not rely
            // on it.
            if (entry.path().filename().string().rfind("state.json.damaged-", 0) == 0) {
                copies.push_back(entry.path());
            }
        }
        return copies;
    }
    // Opens the store, with the warnings it logs.
    std::string Open(std::optional<Store>& store) const {
        ::testing::internal::CaptureStderr();
        // emplace destroys the store already held, if there is one, before it builds the new one,
        // so Open also serves as a restart. The constructor reads the file, so its warnings fall
        // inside the capture.
        store.emplace(folder_.string(), "state.json");
        return ::testing::internal::GetCapturedStderr();
    }

    fs::path folder_;
};

struct Damage {
    const char* name;
    std::string text;
};
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStoreTest : public StoreFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsKeptAsideWithAWarningAndTheStoreStartsAfresh) {
    Put(File(), GetParam().text);
    std::optional<Store> store;
    const std::string log = Open(store);
    EXPECT_THAT(log, HasSubstr(File().string() + ": damaged"));
    EXPECT_TRUE(store->Damaged());
    EXPECT_TRUE(store->Data().Members().empty());
    EXPECT_FALSE(fs::exists(File()));
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Slurp(copies[0]), GetParam().text) << "the damaged bytes are kept as they were";
    EXPECT_THAT(log, HasSubstr(copies[0].filename().string()));

    store->Data() = Json(Json::Object{{"a", Json(1)}});
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(Slurp(File()), R"({"a":1})");
}

// Texts with a NUL are built with an explicit length, 7 and 16 bytes; without it the string would
// end at the NUL, and NulPadded would be the valid {"a":1}. NotAnObject is well-formed JSON,
// refused because a store's root must be an object.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStoreTest,
    ::testing::Values(Damage{"Empty", ""}, Damage{"Truncated", R"({"coreUserId":12)"},
                      Damage{"Random", std::string("\x9c\x01\xfe{]\x00z", 7)},
                      Damage{"TooDeep", std::string(200, '[') + std::string(200, ']')},
                      Damage{"NotAnObject", "[1,2]"}, Damage{"LeadingZero", R"({"a":012})"},
                      Damage{"IllFormedUtf8", "{\"a\":\"\xc3\x28\"}"},
                      Damage{"NulPadded", std::string("{\"a\":1}\0garbage{", 16)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFileTest, AnOversizedFileIsKeptAsideWithoutBeingRead) {
    {
        const int fd = ::open(File().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);  // 1 GiB, sparse
        ::close(fd);
    }
    std::optional<Store> store;
    EXPECT_THAT(Open(store), HasSubstr("allowed"));
    EXPECT_TRUE(store->Damaged());
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(fs::file_size(Copies()[0]), std::uintmax_t{1} << 30);
}

TEST_F(StoreFileTest, ASecondDamageKeepsBothCopies) {
    std::optional<Store> store;
    Put(File(), "{first");
    Open(store);
    // The first Open moved its file away, so the path is free again. The second copy needs a
    // different name, or it would overwrite the first.
    Put(File(), "{second");
    Open(store);
    std::vector<std::string> kept;
    for (const auto& copy : Copies()) {
        kept.push_back(Slurp(copy));
    }
    EXPECT_THAT(kept, ::testing::UnorderedElementsAre("{first", "{second"));
}

TEST_F(StoreFileTest, AWrongTypedMemberIsKeptAsideBeforeItIsReplaced) {
    Put(File(), R"({"acceptedType":7})");
    std::optional<Store> store;
    // The text is a valid object, so the parser has no complaint. The wrong type comes to light
    // when ExpectTexts names the members that must hold text.
    Open(store);
    ::testing::internal::CaptureStderr();
    store->ExpectTexts({"acceptedType"});
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("acceptedType is not a text"));
    ASSERT_EQ(Copies().size(), 1u);
    EXPECT_EQ(Slurp(Copies()[0]), R"({"acceptedType":7})");
}

struct Transient {
    const char* name;
    std::function<void(const fs::path&)> make;
};
void PrintTo(const Transient& transient, std::ostream* out) { *out << transient.name; }

class UnreadableStoreTest : public StoreFileTest, public ::testing::WithParamInterface<Transient> {};

TEST_P(UnreadableStoreTest, IsLeftAsItIsAndNeverOverwritten) {
    GetParam().make(File());
    // symlink_status does not follow links, so for LinkToDevice the link itself is compared; a
    // write that swapped it for a regular file would show.
    const auto before = fs::symlink_status(File()).type();
    std::optional<Store> store;
    const std::string log = Open(store);  // a FIFO must not stall this
    EXPECT_THAT(log, HasSubstr(File().string() + ": cannot be read"));
    EXPECT_TRUE(store->Unreadable());
    EXPECT_FALSE(store->Damaged());
    EXPECT_TRUE(Copies().empty());

    store->Data() = Json(Json::Object{{"a", Json(1)}});
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store->Save());
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr(File().string() + ": not written"));
    EXPECT_EQ(fs::symlink_status(File()).type(), before);
}

// A store unreadable at start runs in memory: a replaced state is taken and answered as
// kept, though it is not written, so the stand-in goes on for this run.
TEST_P(UnreadableStoreTest, AReplacedStateIsKeptInMemory) {
    GetParam().make(File());
    const auto before = fs::symlink_status(File()).type();
    std::optional<Store> store;
    Open(store);
    ASSERT_TRUE(store->Unreadable());
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(store->Replace(Json(Json::Object{{"a", Json(1)}})));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->Data().Int("a", 0), 1);
    EXPECT_EQ(fs::symlink_status(File()).type(), before);
}

// Each kind upsets a plain read differently: opening a FIFO for reading blocks until a writer
// comes, /dev/zero has no end, and a folder has no bytes to read.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableStoreTest,
    ::testing::Values(Transient{"Folder", [](const fs::path& p) { fs::create_directory(p); }},
                      Transient{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
                      Transient{"LinkToDevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreFileTest, AFileWithoutReadPermissionIsLeftAsItIs) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every file";
    }
    Put(File(), R"({"a":1})");
    fs::permissions(File(), fs::perms::none);
    std::optional<Store> store;
    EXPECT_THAT(Open(store), HasSubstr("cannot be read"));
    EXPECT_FALSE(store->Save());
    // Access must come back before Slurp, which would otherwise fail to open the file and yield an
    // empty string.
    fs::permissions(File(), fs::perms::owner_all);
    EXPECT_EQ(Slurp(File()), R"({"a":1})");
}

TEST_F(StoreFileTest, AWriteRemovesTheTemporariesAKilledWriterLeft) {
    Put(folder_ / "state.json.tmp", "half");
    Put(folder_ / "state.json.tmp4242", "half");
    // The leftovers have two shapes, the bare .tmp and one with digits behind it. The listing must
    // hold the target alone, so the write's own temporary has to be gone as well.
    ASSERT_TRUE(StandinCore::WriteAtomically(File(), "{}"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(names, ::testing::ElementsAre("state.json"));
    EXPECT_EQ(Slurp(File()), "{}");
}

TEST_F(StoreFileTest, AWriteNeverReplacesADeviceAFifoOrAFolderItsPathNames) {
    const fs::path device = folder_ / "device";
    ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);  // stands for a device: a node that is no regular file
    // state.json is a link to the FIFO here, so the write must judge what the path leads to. The
    // fs::remove below deletes the link and leaves the FIFO.
    fs::create_symlink(device, File());
    EXPECT_FALSE(StandinCore::WriteAtomically(File(), "{}"));
    EXPECT_EQ(fs::status(device).type(), fs::file_type::fifo);
    fs::remove(File());
    fs::create_directory(File());
    EXPECT_FALSE(StandinCore::WriteAtomically(File(), "{}"));
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(StoreFileTest, CountersContinuePastEveryReservedIdWhenTheStoreIsLost) {
    std::optional<Store> store;
    Open(store);
    for (std::int64_t id = 1; id <= 3; ++id) {
        // Reserve records an id as used apart from state.json, which is why the record survives
        // both the damage and the deletion below.
        ASSERT_TRUE(store->Reserve("next", id));
    }
    store->Data() = Json(Json::Object{{"next", Json(4)}});
    ASSERT_TRUE(store->Save());
    Open(store);
    EXPECT_EQ(store->NextId("next"), 4) << "an intact store keeps its own counter";

    Put(File(), R"({"ne)");
    Open(store);
    // At least 4, not exactly 4: ids are reserved in blocks, so a lost store may resume past the
    // reserved block and skip ids that were never used.
    EXPECT_GE(store->NextId("next"), 4) << "a damaged store never reuses an id";
    fs::remove(File());
    Open(store);
    EXPECT_GE(store->NextId("next"), 4) << "nor does a deleted one";
}

// The id block is extended before its last id could be handed out unreserved: after the
// store is lost, the counter continues past every id handed out, at each block boundary.
class ReservedBlockTest : public StoreFileTest, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(ReservedBlockTest, NoIdRepeatsAfterTheStoreIsLost) {
    const std::int64_t handedOut = GetParam();
    std::optional<Store> store;
    Open(store);
    for (std::int64_t id = 1; id <= handedOut; ++id) {
        ASSERT_TRUE(store->Reserve("next", id));
    }
    // The test never calls Save, so the reservations are all that is left to go by. Removing an
    // absent file is no error.
    fs::remove(File());
    Open(store);
    EXPECT_GT(store->NextId("next"), handedOut);
}

// The counts sit on both sides of 64 and 128. With 64 ids handed out, the reopened store must
// answer 65 or more; 1 is the smallest case.
INSTANTIATE_TEST_SUITE_P(Boundaries, ReservedBlockTest, ::testing::Values(1, 63, 64, 65, 128, 129));

TEST_F(StoreFileTest, AReservationThatCannotBeWrittenIsReported) {
    // A folder in the place of the reservation file makes the write fail. A false answer means the
    // id must not be handed out, since a lost store could repeat it.
    fs::create_directory(folder_ / "state.json.ids");
    std::optional<Store> store;
    Open(store);
    EXPECT_FALSE(store->Reserve("next", 1));
}

// The writer shares the reader's cap: a text the reader would keep aside is never written.
TEST_F(StoreFileTest, AWritePastTheReadersCapIsRefusedAndTheOldFileStays) {
    Put(File(), "{}");
    StandinCore::StoreFile file(File(), 16);
    ASSERT_EQ(file.Read(), "{}");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Write(std::string(17, 'x')));
    // One byte longer than the first, so a second log line would carry its own number, 18, and
    // could be told apart.
    EXPECT_FALSE(file.Write(std::string(18, 'x')));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Slurp(File()), "{}");
    EXPECT_THAT(log, HasSubstr(File().string() + ": not saved (17 bytes, more than the 16"));
    EXPECT_THAT(log, ::testing::Not(HasSubstr("18 bytes"))) << "one line for a run of failures";
    EXPECT_TRUE(file.Write(std::string(16, 'y')));
    EXPECT_EQ(file.Read(), std::string(16, 'y')) << "what is written reads back";
}

TEST_F(StoreFileTest, AFailedWriteNamesTheFileAndItsReasonOncePerRunOfFailures) {
    StandinCore::StoreFile file(File(), 1024);
    // The folder holds another folder, so a plain remove cannot clear it, and no file can be
    // created under that name while it stands.
    const fs::path blocker = folder_ / "state.json.tmp" / "blocked";  // the temporary cannot be made
    fs::create_directories(blocker);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Write("{}"));
    EXPECT_FALSE(file.Write("{}"));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, HasSubstr(File().string() + ": not saved (Could not write"));
    // First and last position agree when the phrase occurs once; the check above has ruled out
    // that it is absent.
    EXPECT_EQ(log.find("not saved"), log.rfind("not saved")) << log;
    fs::remove_all(folder_ / "state.json.tmp");
    // A successful write ends the run of failures, so the next failure is logged afresh.
    EXPECT_TRUE(file.Write("{}"));
    fs::create_directories(blocker);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Write("{}"));
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("not saved")) << "a new run is logged again";
}

}  // namespace
