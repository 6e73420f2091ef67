// The session recorder and its files: reports, the tree, JSON and binary round trips,
// the binary frame, files the reader refuses, and trimming old sessions.
#include <Engine/Application.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/Debugger/DebuggerController.hpp>
#include <Vesk/Stageflow/Debugger/StorageManagers.hpp>

#include <bzlib.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <fstream>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder that stands in for the application's persistent data path, so
// sessions are written to real files but never to the user's own data.
class DebugSessionTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The process id keeps test processes that run at the same time out of each other's files.
        // Ids are reused, so leftovers of an earlier run are removed before the folder is made.
        folder = fs::temp_directory_path() / ("stageflow-sessions-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        Engine::Application::SetPersistentDataPathForTests(folder.string());
    }
    void TearDown() override {
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        fs::remove_all(folder);
        FlowFixture::TearDown();
    }

    static std::vector<std::uint8_t> Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // Stream-buffer iterators copy raw bytes, where formatted reading would skip whitespace
        // and damage binary content. A file that can't be opened gives an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        // The previous content is dropped, and the stream closes on return, so a reader called
        // next sees exactly these bytes.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A recorder holding a two-state tree and one event of each kind.
    DebuggerController& Recorded() {
        // The tree is held by the fixture because tests read its ids after this returns. The child
        // also gets a raw pointer to its parent, so the parent has to outlive it.
        top = MakeState("Top", 1, 1);
        top->AddChild(MakeState("Child", 1, 1, top.get()));
        DebuggerController& recorder = DebuggerController::Instance();
        recorder.BuildTree(*top);
        // Both events carry the same frame, 3, and the time 0.25, which a float holds exactly, so
        // rounding can't blur the round-trip checks.
        recorder.UpdateLogDirective(LogEventDirective("Top", top->StateGuid(), 0.25f, 3, StateDirective::SignalIn, 0, "Input 0"));
        recorder.UpdateLogTransition(LogEventTransition("Top", top->StateGuid(), 0.25f, 3, "Inactive", "Active"));
        return recorder;
    }

    fs::path folder;
    std::unique_ptr<State> top;
};

TEST_F(DebugSessionTest, TwoEventsInOneFrameReachAListenerInOneReport) {
    DebuggerController& recorder = DebuggerController::Instance();
    std::vector<std::pair<std::size_t, bool>> reports;
    recorder.OnLogChanged += [&reports](const LogRecord& log, const bool reset) {
        reports.emplace_back(log.GetDirectives().size() + log.GetTransitionsCount(), reset);
    };
    recorder.UpdateLogDirective(LogEventDirective("A", "a", 0.0f, 1, StateDirective::SignalIn, 0, "Input 0"));
    recorder.UpdateLogTransition(LogEventTransition("A", "a", 0.0f, 1, "Inactive", "Active"));
    // Two frames are stepped so that a second, separate report would have its chance to arrive.
    // One directive and one transition must come as a single report of 2, not as two reports of 1.
    Engine::StepFrames(2, 1.0f / 60.0f);
    EXPECT_THAT(reports, ::testing::ElementsAre(std::pair<std::size_t, bool>{2, false}));
    EXPECT_EQ(recorder.FullLogRecord().GetTransitionsCount(), 1u);
}

TEST_F(DebugSessionTest, BuildingTheTreeTwiceAddsNothingButReportsTheFullRecordAgain) {
    DebuggerController& recorder = Recorded();
    // This frame delivers the report from the first build before the listener is added, so the
    // listener counts just what the second build causes.
    Engine::StepFrames(1, 1.0f / 60.0f);
    std::vector<bool> resets;
    recorder.OnLogChanged += [&resets](const LogRecord&, const bool reset) { resets.push_back(reset); };
    recorder.BuildTree(*top);
    Engine::StepFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(recorder.HierarchyElements().size(), 2u);
    EXPECT_THAT(resets, ::testing::ElementsAre(true));
    // Elements are listed parent first: index 0 is "Top" and index 1 its child. The links are
    // checked in both directions by id.
    EXPECT_EQ(recorder.HierarchyElements()[1].parent, top->StateGuid());
    EXPECT_THAT(recorder.HierarchyElements()[0].children, ::testing::ElementsAre(top->Children()[0]->StateGuid()));
}

TEST_F(DebugSessionTest, AJsonSessionIsSavedUnderThePersistentFolderAndReadsBack) {
    // The name is relative and its "Logs" folder does not exist yet, so saving has to resolve it
    // against the persistent path and create the folder.
    Recorded().SaveLog("Logs/a.stageflow");
    const fs::path file = folder / "Logs" / "a.stageflow";
    ASSERT_TRUE(fs::is_regular_file(file));
    std::ifstream in(file);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"m_tree\": ["), std::string::npos);
    // The text form stores the directive by name, unlike the binary form, which stores its number.
    EXPECT_NE(text.find("\"m_directive\": \"SignalIn\""), std::string::npos);
    EXPECT_EQ(text.find("\"aid\""), std::string::npos);     // states without a description
    EXPECT_EQ(text.find("\"parent\": null"), std::string::npos);

    OptionalTree tree;
    OptionalLog log;
    EXPECT_FALSE(DebuggerController::LoadLog("Logs/a.stageflow", tree, log));  // needs the full path
    ASSERT_TRUE(DebuggerController::LoadLog(file.string(), tree, log));
    EXPECT_EQ(*tree, DebuggerController::Instance().HierarchyElements());
    ASSERT_EQ(log->GetDirectives().size(), 1u);
    EXPECT_EQ(log->GetDirectives()[0].m_pointName, "Input 0");
}

TEST_F(DebugSessionTest, ABinarySessionStartsWithItsDecompressedLengthAndReadsBack) {
    Recorded().SaveLog("Logs/b.stageflowbin");
    const fs::path file = folder / "Logs" / "b.stageflowbin";
    const std::vector<std::uint8_t> bytes = Bytes(file);
    ASSERT_GT(bytes.size(), 4u);
    // The length is stored with its lowest byte first: bytes 10 27 00 00 in hex give 0x2710, or
    // 10000. The top byte is cast before the shift because it would otherwise be shifted as a
    // signed int and could reach the sign bit.
    const std::uint32_t n = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    // The 64 spare bytes let a stream slightly longer than N decompress and fail the comparison of
    // lengths, instead of ending in a full-buffer error.
    std::vector<char> out(n + 64);
    unsigned int outLength = static_cast<unsigned int>(out.size());
    // The stream starts after the 4-byte length. The library takes a non-const source pointer,
    // hence the const_cast.
    ASSERT_EQ(BZ2_bzBuffToBuffDecompress(out.data(), &outLength, const_cast<char*>(reinterpret_cast<const char*>(bytes.data() + 4)),
                                         static_cast<unsigned int>(bytes.size() - 4), 0, 0),
              BZ_OK);
    EXPECT_EQ(outLength, n);

    OptionalTree tree;
    OptionalLog log;
    ASSERT_TRUE(DebuggerController::LoadLog(file.string(), tree, log));
    ASSERT_TRUE(tree && log);
    EXPECT_EQ(*tree, DebuggerController::Instance().HierarchyElements());
    ASSERT_EQ(log->GetTransitions().size(), 1u);
    EXPECT_EQ(log->GetTransitions()[0].m_newState, "Active");
    EXPECT_FLOAT_EQ(log->GetTransitions()[0].m_timeStamp, 0.25f);
}

TEST_F(DebugSessionTest, TheBinaryReaderRefusesTruncatedAndOversizedFiles) {
    Recorded().SaveLog("Logs/c.stageflowbin");
    const fs::path file = folder / "Logs" / "c.stageflowbin";
    const std::vector<std::uint8_t> whole = Bytes(file);
    OptionalTree tree;
    OptionalLog log;

    // Half the file keeps the length field intact and cuts the stream, so the claimed length can
    // no longer be reached.
    Write(file, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
    EXPECT_THROW(DebuggerController::LoadLog(file.string(), tree, log), Runtime::FormatException);

    std::vector<std::uint8_t> oversized = whole;
    oversized[3] = 0x7F;  // N of about 2 GB
    Write(file, oversized);
    EXPECT_THROW(DebuggerController::LoadLog(file.string(), tree, log), Runtime::FormatException);

    std::vector<std::uint8_t> longer = whole;
    // One more in the third byte raises N by 65,536, while the stream itself is unchanged and
    // still valid.
    longer[2] = static_cast<std::uint8_t>(longer[2] + 1);  // N past what the stream holds
    Write(file, longer);
    EXPECT_THROW(DebuggerController::LoadLog(file.string(), tree, log), Runtime::FormatException);
}

namespace {

// Works on its own copy, so the caller's bytes stay whole for the next check. The sum is made in
// 64 bits to let a negative delta work: 300 with +1 becomes 301, written as 2D 01 00 00 in hex.
std::vector<std::uint8_t> WithLength(std::vector<std::uint8_t> bytes, const std::int64_t delta) {
    const std::uint32_t n = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    const auto changed = static_cast<std::uint32_t>(static_cast<std::int64_t>(n) + delta);
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(changed >> (8 * i));
    return bytes;
}

// The largest single allocation made on this thread while a probe is open.
thread_local bool probing = false;
// Both variables are per thread, so allocations on other threads don't disturb a measurement. They
// have constant initial values, so operator new can read them even before the program's other
// globals are set up.
thread_local std::size_t largestAllocation = 0;

// operator new at the end of this file counts for it.
class AllocationProbe {
public:
    // The record is cleared before counting starts. Probes can't be nested: an inner one would
    // clear the outer one's figure and stop its counting when it ends.
    AllocationProbe() {
        largestAllocation = 0;
        probing = true;
    }
    ~AllocationProbe() { probing = false; }
    std::size_t Largest() const { return largestAllocation; }
};

}  // namespace


// The last bytes of the file are the bzip2 end-of-stream marker and the stream's CRC: a
// file missing any of them is refused, as is a length field one byte off either way and
// anything after the stream.
TEST_F(DebugSessionTest, TheBinaryReaderRequiresTheWholeStreamOfExactlyNBytesAndNothingAfter) {
    Recorded().SaveLog("Logs/d.stageflowbin");
    const std::vector<std::uint8_t> whole = Bytes(folder / "Logs" / "d.stageflowbin");
    // The untouched file must be accepted first, so that each refusal below is due to the change
    // made to it.
    ASSERT_NO_THROW(BinaryStorageManager::ReadFileBytes(whole, "d"));
    // The marker takes 48 bits and the CRC 32, which is 10 bytes, plus up to 7 bits of padding.
    // Cutting up to 12 bytes therefore covers the whole trailer and reaches into the compressed
    // data before it.
    for (std::size_t cut = 1; cut <= 12; ++cut) {
        const std::vector<std::uint8_t> shorter(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(BinaryStorageManager::ReadFileBytes(shorter, "d"), Runtime::FormatException) << "cut " << cut;
    }
    // With N one too high the stream ends a byte early, and with N one too low it still has a byte
    // to give. Both must be errors, so the reader can't stop as soon as N bytes are there.
    EXPECT_THROW(BinaryStorageManager::ReadFileBytes(WithLength(whole, +1), "d"), Runtime::FormatException);
    EXPECT_THROW(BinaryStorageManager::ReadFileBytes(WithLength(whole, -1), "d"), Runtime::FormatException);
    std::vector<std::uint8_t> trailing = whole;
    trailing.push_back(0);
    EXPECT_THROW(BinaryStorageManager::ReadFileBytes(trailing, "d"), Runtime::FormatException);
}

TEST_F(DebugSessionTest, ALengthFieldClaimingTheCapIsRefusedWithoutAllocatingIt) {
    Recorded().SaveLog("Logs/e.stageflowbin");
    std::vector<std::uint8_t> claim = Bytes(folder / "Logs" / "e.stageflowbin");
    const auto cap = static_cast<std::uint32_t>(BinaryStorageManager::kMaxSessionBytes);
    for (int i = 0; i < 4; ++i) claim[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(cap >> (8 * i));
    // The probe opens after the input is built, so the test's own buffers aren't counted. A reader
    // that reserved the claimed length at once would go past the 1 MiB limit (1,048,576 bytes)
    // checked below.
    const AllocationProbe probe;
    EXPECT_THROW(BinaryStorageManager::ReadFileBytes(claim, "e"), Runtime::FormatException);
    EXPECT_LT(probe.Largest(), std::size_t{1} << 20);
}

// The directive travels as its number: a number that names no directive is refused, and
// the first and last ones read back.
TEST_F(DebugSessionTest, ABinarySessionWithADirectiveNumberOutsideTheEnumIsRefused) {
    // The number is cast to the enum without a check, which lets the test encode directives that
    // no recorder would produce.
    const auto encoded = [](const std::int32_t directive) {
        SessionData session;
        session.m_log.m_directives.push_back(
            LogEventDirective("Top", "guid", 0.25f, 3, static_cast<StateDirective>(directive), 0, "Input 0"));
        return BinaryStorageManager::Encode(session);
    };
    // -1 and 5 lie just outside the valid numbers, where an off-by-one bound would show, and the
    // two extremes catch a check that goes wrong on large values.
    for (const std::int32_t refused : {-1, 5, INT32_MIN, INT32_MAX}) {
        EXPECT_THROW(BinaryStorageManager::Decode(encoded(refused), "f.stageflowbin"), Runtime::FormatException)
            << refused;
    }
    for (const StateDirective kept : {StateDirective::LoadRecursive, StateDirective::Exit}) {
        const std::optional<SessionData> session =
            BinaryStorageManager::Decode(encoded(static_cast<std::int32_t>(kept)), "f.stageflowbin");
        ASSERT_TRUE(session);
        ASSERT_EQ(session->m_log.m_directives.size(), 1u);
        EXPECT_EQ(session->m_log.m_directives[0].m_directive, kept);
    }
}

// A list's count is bounded by the bytes left to hold it: a count of a million elements
// with nothing after it is refused before anything is reserved for them.
TEST_F(DebugSessionTest, AListCountPastItsDataIsRefusedWithoutAllocatingIt) {
    std::vector<std::uint8_t> bytes = BinaryStorageManager::Encode(SessionData{});
    // An empty session ends with its three counts: elements, directives, transitions.
    const std::size_t elementCount = bytes.size() - 12;
    const std::uint32_t claim = BinaryStorageManager::kMaxItems;
    // The claim is written over the element count, lowest byte first. After it come just the other
    // two counts, 8 bytes in all.
    for (int i = 0; i < 4; ++i) bytes[elementCount + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(claim >> (8 * i));
    const AllocationProbe probe;
    EXPECT_THROW(BinaryStorageManager::Decode(bytes, "f.stageflowbin"), Runtime::FormatException);
    EXPECT_LT(probe.Largest(), std::size_t{1} << 20);
}

// The bound is the bytes left after the count, not the file's size: in an empty session one
// element, directive or transition more than the bytes left can hold (none) is refused at
// its count, before a read runs past the end.
TEST_F(DebugSessionTest, AListCountOneMoreThanTheBytesLeftHoldIsRefusedAtTheCount) {
    const std::vector<std::uint8_t> empty = BinaryStorageManager::Encode(SessionData{});
    for (const std::size_t fromEnd : {12u, 8u, 4u}) {  // elements, directives, transitions
        std::vector<std::uint8_t> bytes = empty;
        // The count was zero, so setting its lowest byte makes it 1. The bytes left after it are
        // 8, 4 and 0 for the three lists, and none of these is enough for one item.
        bytes[bytes.size() - fromEnd] = 1;
        try {
            BinaryStorageManager::Decode(bytes, "f.stageflowbin");
            ADD_FAILURE() << "a count of 1 " << fromEnd << " bytes from the end was taken";
        } catch (const Runtime::FormatException& error) {
            // The message is checked as well as the type, because a read that ran past the end
            // could raise the same exception type at a later point.
            EXPECT_THAT(error.what(), ::testing::HasSubstr("holds a list longer than its data")) << fromEnd;
        }
    }
}

// A file of N and a bzip2 stream of `zeros` zero bytes: a payload that is no session.
std::vector<std::uint8_t> ZerosFile(const std::uint32_t n, const std::size_t zeros) {
    const std::vector<char> plain(zeros, 0);
    // bzip2 asks for room of 1% more than the input plus 600 bytes for the worst case: 100 zeros
    // need 701. The variable goes in as the capacity and comes back as the size used, to which the
    // file is then trimmed.
    unsigned int length = static_cast<unsigned int>(zeros + zeros / 100 + 600);
    std::vector<std::uint8_t> file(4 + length);
    for (int i = 0; i < 4; ++i) file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    const int result = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(file.data() + 4), &length,
                                                const_cast<char*>(plain.data()), static_cast<unsigned int>(zeros), 9, 0, 0);
    // This can't be an ASSERT, because those return without a value and this function has to
    // return the file.
    EXPECT_EQ(result, BZ_OK);
    file.resize(4 + length);
    return file;
}

// n is what the length field claims and zeros is what the stream really gives. They are set apart
// so that a case can lie about its length.
struct ExpandingCase {
    const char* name;
    std::uint32_t n;
    std::size_t zeros;
    bool refusedByItsLength;  // before anything is decompressed
};

class ExpandingSessionTest : public DebugSessionTest, public ::testing::WithParamInterface<ExpandingCase> {};

// A small file that expands past the cap is refused before it decompresses, and one that
// decompresses to something other than a session is as damaged as a truncated one: both
// are refused naming the file, never read as "no session".
TEST_P(ExpandingSessionTest, IsRefusedNamingTheFile) {
    const fs::path file = folder / "expanding.stageflowbin";
    Write(file, ZerosFile(GetParam().n, GetParam().zeros));
    OptionalTree tree;
    OptionalLog log;
    // Declared outside the try because the probe is gone by the time the outer handler runs.
    std::size_t largest = 0;
    try {
        const AllocationProbe probe;
        // The inner handler reads the figure while the probe is still open, then rethrows the same
        // exception so the outer one can check its type and message.
        try {
            DebuggerController::LoadLog(file.string(), tree, log);
        } catch (...) {
            largest = probe.Largest();
            throw;
        }
        FAIL() << "accepted";
    } catch (const Runtime::FormatException& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    // A refused file must leave both results empty, so a caller can't mistake a partly read
    // session for a real one.
    EXPECT_FALSE(tree);
    EXPECT_FALSE(log);
    if (GetParam().refusedByItsLength) {
        // The limit applies just to files refused by their length. The others have to be
        // decompressed before the fault is known, so they may allocate more.
        EXPECT_LT(largest, std::size_t{1} << 20);
    }
}

constexpr auto kCap = static_cast<std::uint32_t>(BinaryStorageManager::kMaxSessionBytes);

// The first case is one byte past 8 MiB, 8,388,609, in both claim and content. "AFewZeros" tells
// the truth about its length, so its content alone can refuse it, while "MoreThanNGives" claims
// 100 bytes and yields 4096.
INSTANTIATE_TEST_SUITE_P(
    Files, ExpandingSessionTest,
    ::testing::Values(// The cap stays far below 64 MiB: past 8 MiB nothing is decompressed.
                      ExpandingCase{"PastEightMebibytes", (8u << 20) + 1, (8u << 20) + 1, true},
                      // Refused by its length alone, whatever its stream would give.
                      ExpandingCase{"SixtyFourMebibytes", 64u << 20, 1024, true},
                      ExpandingCase{"ZerosUpToTheCap", kCap, kCap, false}, ExpandingCase{"AFewZeros", 100, 100, false},
                      ExpandingCase{"MoreThanNGives", 100, 4096, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged text session: the reader names the file in a FormatException, whatever the fault.
class JsonSessionDamageTest : public DebugSessionTest,
                              public ::testing::WithParamInterface<std::pair<const char*, std::string (*)(std::string)>> {};

TEST_P(JsonSessionDamageTest, IsAFormatExceptionNamingTheFile) {
    Recorded().SaveLog("Logs/f.stageflow");
    const fs::path file = folder / "Logs" / "f.stageflow";
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    // The temporary stream closes at the end of this statement, so the damaged text is fully on
    // disk before it is loaded. The reading stream was closed first for the same file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << GetParam().second(text);
    OptionalTree tree;
    OptionalLog log;
    try {
        DebuggerController::LoadLog(file.string(), tree, log);
        FAIL() << "accepted";
    } catch (const Runtime::FormatException& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
}

// The damage goes from no text at all to one bad word. In "BadUtf8" the byte C3 opens a two-byte
// character but 28 can't continue it, and FF never occurs in UTF-8. Five bytes replace five, so
// the rest of the text keeps its place. The replacements need "Child" and "SignalIn" to be in the
// saved text, or replace itself would throw.
INSTANTIATE_TEST_SUITE_P(
    Damage, JsonSessionDamageTest,
    ::testing::Values(
        std::pair<const char*, std::string (*)(std::string)>{"Empty", [](std::string) { return std::string(); }},
        std::pair<const char*, std::string (*)(std::string)>{
            "Truncated", [](std::string text) { return text.substr(0, text.size() / 2); }},
        std::pair<const char*, std::string (*)(std::string)>{
            "BadUtf8",
            [](std::string text) { return text.replace(text.find("Child"), 5, "\xC3\x28x\xFFy"); }},
        std::pair<const char*, std::string (*)(std::string)>{
            "UnknownDirective",
            [](std::string text) { return text.replace(text.find("SignalIn"), 8, "Bogus"); }}),
    [](const auto& info) { return std::string(info.param.first); });

TEST_F(DebugSessionTest, SavingWithoutAFolderPartIsAnInvalidOperationAndOtherEndingsSaveNothing) {
    DebuggerController& recorder = Recorded();
    // Three outcomes are kept apart: a name without a folder throws, an unknown ending is ignored
    // without an error, and loading a missing file returns false with both results empty.
    EXPECT_THROW(recorder.SaveLog("a.stageflow"), Runtime::InvalidOperationException);
    recorder.SaveLog("Logs/a.txt");
    EXPECT_FALSE(fs::exists(folder / "Logs" / "a.txt"));
    OptionalTree tree;
    OptionalLog log;
    EXPECT_FALSE(DebuggerController::LoadLog((folder / "missing.stageflow").string(), tree, log));
    EXPECT_FALSE(tree || log);
}

TEST_F(DebugSessionTest, KeepingTwoOfThreeDeletesTheOldestWithItsMetaFile) {
    const fs::path logs = folder / "Logs";
    fs::create_directories(logs);
    const auto now = fs::file_time_type::clock::now();
    const std::vector<std::string> names{"old.stageflow", "mid.stageflowbin", "new.stageflow"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Write(logs / names[i], {1});
        // The time is set after the write, which would otherwise reset it. The files end up 3, 2
        // and 1 hours old in list order, so the age doesn't depend on how fast the test runs.
        fs::last_write_time(logs / names[i], now - std::chrono::hours(3 - static_cast<int>(i)));
    }
    Write(logs / "old.stageflow.meta", {1});
    Write(logs / "notes.txt", {1});
    // At 9 hours this is the oldest file in the folder, so it would be the first to go if files
    // with other endings were counted as sessions.
    fs::last_write_time(logs / "notes.txt", now - std::chrono::hours(9));

    DebuggerController::DeleteOldLogs(logs.string(), 2);
    EXPECT_FALSE(fs::exists(logs / "old.stageflow"));
    EXPECT_FALSE(fs::exists(logs / "old.stageflow.meta"));
    EXPECT_TRUE(fs::exists(logs / "mid.stageflowbin"));
    EXPECT_TRUE(fs::exists(logs / "new.stageflow"));
    EXPECT_TRUE(fs::exists(logs / "notes.txt"));

    // Keeping zero removes the remaining sessions, yet the unrelated file must still be there.
    DebuggerController::DeleteOldLogs(logs.string(), 0);
    EXPECT_FALSE(fs::exists(logs / "new.stageflow"));
    EXPECT_TRUE(fs::exists(logs / "notes.txt"));
}

}  // namespace

// Records allocation sizes for AllocationProbe. Every unaligned form is replaced, so each
// allocation meets its own kind of release (the aligned forms stay the library's, as a pair).
namespace {
// Returns null on failure, so both the throwing and the nothrow forms can use it. A size of zero
// becomes 1 because malloc(0) may return null, which would look like a failure. The size is
// recorded before the attempt, so a huge request counts even if it fails. Nothing here may
// allocate through operator new, or it would call itself.
void* Allocate(const std::size_t size) noexcept {
    if (probing && size > largestAllocation) largestAllocation = size;
    return std::malloc(size == 0 ? 1 : size);
}
void* AllocateOrThrow(const std::size_t size) {
    if (void* memory = Allocate(size)) return memory;
    throw std::bad_alloc();
}
}  // namespace
// These definitions replace the operators for the whole test program, not just this file, which is
// how the probe sees allocations made inside the reader. They have to stay outside any namespace
// to count as replacements.
void* operator new(const std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](const std::size_t size) { return AllocateOrThrow(size); }
void* operator new(const std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](const std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// Memory from the forms above comes from malloc, so each release must use free. Deleting null
// stays harmless because free ignores it.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
// The compiler may call the sized forms instead of the plain ones. They ignore the size, as free
// doesn't need it.
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
// These run when a constructor throws after a nothrow new, to give back the memory it was being
// built in.
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
