// Audio documents the designers did not write: deep nesting, numbers a field cannot hold,
// weights whose sum passes the int range, a missing folder or init pack.
#include "AudioTestSupport.hpp"

#include "Runtime/Exceptions.hpp"
#include "Vaula/Common/Containers/RandomPlayableContainer.hpp"
#include "Vaula/Common/VaulaAssetLibrary.hpp"

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

using Vaula::Common::VaulaAssetLibrary;

namespace {

// Reads the file byte for byte, up to the end-of-stream iterator that the empty braces make. A
// file that cannot be opened gives an empty string, so a wrong name shows up as a parse error in
// the test and not here.
std::string ReadData(const std::string& name) {
    std::ifstream in(std::filesystem::path(AUDIO_READER_TEST_DATA) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Adds nothing to the audio world but a suite name; the log lines checked below are collected by
// that base.
class AssetInputTest : public VaulaTest::AudioWorld {};

// A file under bad/ and the error text expected after the document's name and a colon.
struct BadDocument {
    const char* file;
    const char* message;
};

class BadAudioDocumentTest : public AssetInputTest, public ::testing::WithParamInterface<BadDocument> {};

// The file name is also passed as the document's name, so the whole message can be compared
// exactly. An exception of another type is not caught here and fails the test.
TEST_P(BadAudioDocumentTest, FailsNamingTheDocumentAndTheField) {
    VaulaAssetLibrary library;
    try {
        library.LoadContainers(ReadData(std::string("bad/") + GetParam().file), GetParam().file);
        FAIL() << GetParam().file << " loaded";
    } catch (const Runtime::FormatException& error) {
        EXPECT_EQ(std::string(error.what()), std::string(GetParam().file) + ": " + GetParam().message);
    }
}

// Each number is valid in itself but not for its field: 4294967297 is 2^32 + 1 and would wrap to 1
// in 32 bits, 1e+39 is above the largest float, about 3.4e+38, and 2.5 is no whole weight. The
// last one fails earlier, in the JSON parser, whose own wording is part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAudioDocumentTest,
    ::testing::Values(BadDocument{"loops-too-large.json", "\"m_NumLoops\" is 1e+300, which is out of range for the field"},
                      BadDocument{"loops-wrap.json", "\"m_NumLoops\" is 4294967297, which is out of range for the field"},
                      BadDocument{"volume-overflow.json", "\"m_Volume\" is 1e+39, which is out of range for the field"},
                      BadDocument{"weight-fraction.json", "\"weight\" is 2.5, which is out of range for the field"},
                      BadDocument{"number-beyond-json.json",
                                  "not valid JSON ([json.exception.out_of_range.406] number overflow parsing "
                                  "'555555555E555555555')"}));

// A container tree nested 20,000 deep is refused on its text, before any reader recurses.
TEST_F(AssetInputTest, DeepContainerTreesAreRefusedBeforeReading) {
    // The outer object and array are two levels and each folder adds two more, so 31 folders reach
    // 64 levels and the 32nd passes the limit.
    std::string deep = R"({"containers":[)";
    const int depth = 20000;
    for (int i = 0; i < depth; ++i) {
        deep += R"({"$type":"Folder","m_FolderContainerName":"f)" + std::to_string(i) + R"(","m_Containers":[)";
    }
    for (int i = 0; i < depth; ++i) {
        deep += "]}";
    }
    deep += "]}";
    VaulaAssetLibrary library;
    // EXPECT_THROW checks only the type, so the inner handler compares the message and throws the
    // same exception on.
    EXPECT_THROW(
        {
            try {
                library.LoadContainers(deep, "deep.json");
            } catch (const Runtime::FormatException& error) {
                EXPECT_STREQ(error.what(), "deep.json: the text nests arrays and objects deeper than 64 levels");
                throw;
            }
        },
        Runtime::FormatException);
}

// Two weights of INT_MAX: the sum is taken in 64 bits, and both children are drawn.
TEST_F(AssetInputTest, WeightsNearTheIntLimitAreDrawnWithoutOverflow) {
    VaulaAssetLibrary library;
    library.LoadContainers(ReadData("max-weights.json"), "max-weights.json");
    // The cast gives null both when no container is called \"r\" and when it is of another kind;
    // the assertion covers the two cases.
    const auto random = std::dynamic_pointer_cast<Vaula::Common::RandomPlayableContainer>(library.FindContainer("r"));
    ASSERT_TRUE(random);
    std::set<int> drawn;
    // The two weights add up to 4294967294, twice what an int holds. With even odds, the chance
    // that 200 draws miss one child is 2 in 2^200, so a single index in the set means a wrong sum
    // and not bad luck.
    for (int i = 0; i < 200; ++i) {
        const int index = random->WeightedRandom();
        ASSERT_TRUE(index == 0 || index == 1) << index;
        drawn.insert(index);
    }
    EXPECT_EQ(drawn.size(), 2u);
}

// Goes through three cases in one folder: no folder throws, a folder without an init pack loads
// and logs a line, and an init pack that is no ordinary file of allowed size throws with the
// reason.
TEST_F(AssetInputTest, AMissingFolderOrInitPackIsSaidClearly) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("audio-input-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    VaulaAssetLibrary library;
    try {
        library.LoadFolder(folder);
        FAIL() << "a missing folder loaded";
    } catch (const Runtime::Exception& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(folder.string() + " does not exist"));
    }
    std::filesystem::create_directories(folder / "containers");
    library.LoadFolder(folder);
    EXPECT_FALSE(library.InitPack());
    bool said = false;
    for (const auto& entry : logs) {
        said = said || entry.text.find("No init pack at " + (folder / "init_pack.json").string()) != std::string::npos;
    }
    EXPECT_TRUE(said);
    // A pipe, a link to a device or an oversized file in its place is a read error with
    // the reason, at once: not a wait for a writer, and nothing read whole.
    const std::filesystem::path init = folder / "init_pack.json";
    // Each entry pairs a function that puts something in the init pack's place with the reason
    // expected for it. The lambdas capture nothing, which lets them convert to plain function
    // pointers. The last one creates an empty file and extends it to 2^30 bytes without writing
    // any data; the limit of 4194304 is 4 MiB.
    const std::pair<void (*)(const std::filesystem::path&), const char*> kinds[] = {
        {[](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file (a pipe)"},
        {[](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, "not a regular file (a device)"},
        {[](const std::filesystem::path& p) {
             std::ofstream{p};
             std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
         },
         "1073741824 bytes, more than the 4194304 allowed"}};
    for (const auto& [make, reason] : kinds) {
        // mkfifo and create_symlink fail on a name that exists, so the previous kind goes first.
        // For the link this removes the link itself, not the device it points to.
        std::filesystem::remove(init);
        make(init);
        try {
            library.LoadFolder(folder);
            // Unlike FAIL, this does not return, so the other kinds are still tried and the folder
            // is still removed at the end.
            ADD_FAILURE() << reason << ": read as the init pack";
        } catch (const Runtime::Exception& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("'" + init.string() + "': " + reason));
        }
    }
    std::filesystem::remove_all(folder);
}

// A pipe, a link to a device or a folder in place of a data file (here the game's event
// list) is left unread with a line naming it, and the rest loads.
TEST_F(AssetInputTest, AnEventFileThatIsNoRegularFileIsLeftOutWithALineNamingIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("audio-events-" + std::to_string(::getpid()));
    const std::filesystem::path events = folder / "events" / "game_events.json";
    // The kind is only a label for the trace, which tells the rounds apart in a failure message.
    const std::pair<const char*, void (*)(const std::filesystem::path&)> kinds[] = {
        {"pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }}};
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "events");
        make(events);
        // Without this, the line logged for the previous kind would satisfy the check, as the path
        // is the same in each round.
        logs.clear();
        VaulaAssetLibrary library;
        // An event list of the wrong kind is skipped, where an init pack of the wrong kind makes
        // LoadFolder throw.
        ASSERT_NO_THROW(library.LoadFolder(folder));
        bool said = false;
        for (const auto& entry : logs) {
            said = said || entry.text.find("Audio data file " + events.string() + " is not a regular file") !=
                               std::string::npos;
        }
        EXPECT_TRUE(said);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
