// The game's content: every level file loads, validates without a message, rises in
// difficulty and is winnable by construction; the tuning assets read; bad files are left
// out with an error naming them, the others still load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "Pemble/Tiles/Gameplay/GameplayConfig.hpp"
#include "Pemble/Tiles/Gameplay/Slot.hpp"
#include "Pemble/Tiles/Gameplay/LevelManager.hpp"
#include "Pemble/Tiles/Gameplay/StreakConfig.hpp"
#include "Pemble/Tiles/Sounds/PieceSoundCollection.hpp"
#include "TilesTestSupport.hpp"

namespace {

using namespace Pemble::Tiles;
using TilesTest::LogCapture;

// Two kinds of check share this file. The first loads the shipped assets under this folder and
// tests the numbers in them; the second writes damaged files into a temporary folder and tests
// what the loaders return and log. LevelLibrary reports a bad level as an empty place plus an
// error, while the tuning loaders return a default-built object plus one warning. A LogCapture has
// to exist before the load it observes, because the tests count the lines logged during that load.
// The last test compares the sounds of the tray slots with the event pack.
const std::string Assets = VESK_ASSETS_DIR;

TEST(LevelAssetsTest, EveryLevelLoadsValidatesAndIsWinnableByConstruction) {
    LogCapture log;
    const LevelLibrary::LoadResult result = LevelLibrary::LoadFolder(Assets + "/levels");
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(log.lines.empty()) << ::testing::PrintToString(log.lines);  // no goal needed correcting
    // Stops the test here, since with an empty list the loop below would pass without checking
    // anything.
    ASSERT_GE(result.levels.size(), 30u);
    for (const LevelConfigPtr& level : result.levels) {
        SCOPED_TRACE(level->name);
        // Sum over the kinds, needed for the time limit check at the end of the loop: a level of
        // 45 pieces must give at least 90 seconds.
        int basicPieces = 0;
        std::set<Tag> kinds;
        for (const auto& [kind, count] : level->Pieces) {
            // Has to be fatal: the kind goes on to BasicKindIndex below, which is meant for basic
            // kinds. It also means that a shipped level may not list a booster among its pieces.
            ASSERT_TRUE(IsBasic(kind));
            // Each kind clears in threes, so the tray never has to hold a leftover.
            EXPECT_EQ(count % 3, 0);
            // Zero also passes the multiple-of-three check, so an entry without pieces needs its
            // own check.
            EXPECT_GT(count, 0);
            basicPieces += count;
            kinds.insert(kind);
        }
        // Distinct models: no two kinds of a level share a shape.
        std::set<int> shapes;
        for (const Tag kind : kinds) {
            // The remainder picks the shape, so two kinds whose indexes differ by a multiple of
            // PieceShapeCount look alike apart from other traits, and the set keeps only one entry
            // for both.
            shapes.insert(BasicKindIndex(kind) % Engine::PieceShapeCount);
        }
        // The set drops duplicates, so the sizes are equal only when each kind brought a new
        // shape. Four kinds with two of them on one shape give 3 against 4.
        EXPECT_EQ(shapes.size(), kinds.size());
        EXPECT_FALSE(level->Goals.empty());
        for (const LevelGoal& goal : level->Goals) {
            // Fatal, so that the Item lookup two lines down runs only for a kind the level
            // contains.
            ASSERT_TRUE(level->Pieces.ContainsKey(goal.Tag));
            EXPECT_GT(goal.Amount, 0);
            // A goal above the number of pieces could not be reached; a goal equal to it asks for
            // every piece of that kind.
            EXPECT_LE(goal.Amount, level->Pieces.Item(goal.Tag));
        }
        // Time enough for a careful player: at least two seconds a piece.
        EXPECT_GE(level->Time, 2.0f * static_cast<float>(basicPieces));
    }
}

// Each level is compared with the one before it, so a level added in the middle has to fit both
// neighbours. Equal values pass, which allows several levels in a row of the same difficulty.
TEST(LevelAssetsTest, LevelsRiseInDifficulty) {
    const LevelLibrary::LoadResult result = LevelLibrary::LoadFolder(Assets + "/levels");
    ASSERT_GE(result.levels.size(), 30u);
    for (std::size_t i = 1; i < result.levels.size(); ++i) {
        const LevelConfig& before = *result.levels[i - 1];
        const LevelConfig& level = *result.levels[i];
        SCOPED_TRACE(level.name);
        // Count is the number of different kinds, TotalPieceCount the number of pieces. Neither
        // may fall from one level to the next.
        EXPECT_GE(level.Pieces.Count(), before.Pieces.Count());
        EXPECT_GE(level.TotalPieceCount(), before.TotalPieceCount());
        // Seconds per piece may stay equal or shrink, but not grow. 60 pieces in 180 seconds and
        // then 90 in 270 both give 3 seconds and pass; the small margin absorbs float rounding in
        // the two divisions.
        EXPECT_LE(level.Time / static_cast<float>(level.TotalPieceCount()),
                  before.Time / static_cast<float>(before.TotalPieceCount()) + 1e-4f);
    }
    // Guards against a flat curve, which the neighbour checks alone would accept. If the first
    // level has 3 kinds, the last needs at least 10.
    EXPECT_GT(result.levels.back()->Pieces.Count(), result.levels.front()->Pieces.Count() * 3);
    EXPECT_FALSE(result.levels.front()->EnableStreak);
    EXPECT_TRUE(result.levels.back()->EnableStreak);
}

TEST(LevelAssetsTest, TuningAssetsRead) {
    const GameplayConfig gameplay = GameplayConfig::Load(Assets + "/tuning/gameplay.json");
    EXPECT_GT(gameplay.pickupFailedForce, 0.0f);
    const StreakConfig streak = StreakConfig::Load(Assets + "/tuning/streak.json");
    // The loader does not throw on a bad file but returns no tiers, so this check is what reveals
    // that the shipped file was not read.
    EXPECT_FALSE(streak.streakTiers.empty());
    // Every reward is a booster the game can spawn.
    for (const StreakTier& tier : streak.streakTiers) {
        // None is accepted too, so a tier may exist without a reward.
        EXPECT_TRUE(tier.reward == Tag::None || IsBooster(tier.reward));
    }
    const PieceSoundCollection sounds = PieceSoundCollection::Load(Assets + "/tuning/piece_sounds.json");
    // An unreadable file would also come back as an empty collection, so a count above zero shows
    // that entries were read.
    EXPECT_GT(sounds.Sounds.Count(), 0);
    const BoosterVoiceOverSoundCollection voice =
        BoosterVoiceOverSoundCollection::Load(Assets + "/tuning/booster_voice_over.json");
    // The count must match exactly, so a new booster kind needs an entry in this asset as well.
    EXPECT_EQ(voice.Sounds.Count(), BoosterKindCount);
}

// Gives each test an empty folder of its own and removes it afterwards. The tests in one process
// use the same path one after the other, so leftovers from one would be read by the next.
class LevelFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("tiles_levels_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the link to /dev/zero
    // made by some cases leaves the device alone.
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before a test calls a loader.
        std::ofstream(folder_ / name) << text;
    }
    std::filesystem::path folder_;
};

// A bad file in the middle keeps its place, empty: level 5 is still the file level_005.
TEST_F(LevelFolderTest, LevelsKeepTheNumberOfTheirFileAndABadFileLeavesItsPlaceEmpty) {
    LogCapture log;
    const std::string good = R"({"Pieces":[{"Tag":"RedSphere","Amount":3}],"Time":30,"Goals":[{"Tag":"RedSphere","Amount":3}]})";
    Write("level_001.json", good);
    // The text is well-formed JSON; only the value is out of range, as 1e9 is above the limit of
    // 86400 seconds.
    Write("level_002.json", R"({"Pieces":[{"Tag":"RedSphere","Amount":3}],"Time":1e9})");
    // LoadFolder is stricter here than LevelConfig::LoadJson, which turns an unknown name into
    // Tag::None and carries on.
    Write("level_003.json", R"({"Pieces":[{"Tag":"NoSuchKind","Amount":3}],"Time":30})");
    Write("level_004.json", R"({"Pieces":[{"Tag":"RedSphere","Amount":3}],"Time":30,"Goals":[{"Tag":"BlueCube","Amount":3}]})");
    Write("level_005.json", good);
    Write("level_08.json", good);   // no levels 6 and 7: their places stay empty
    Write("level_8.json", good);    // level 8 again: left out
    Write("extra.json", good);      // no number: left out
    Write("notes.txt", "not a level");
    const LevelLibrary::LoadResult result = LevelLibrary::LoadFolder(folder_.string());
    // The size follows the highest level number, 8, and not the number of files. Place i holds
    // level i + 1.
    ASSERT_EQ(result.levels.size(), 8u);
    std::vector<std::string> names;
    for (const LevelConfigPtr& level : result.levels) {
        // A place without a level is a null pointer, shown as a dash so that the whole list can be
        // compared at once.
        names.push_back(level ? level->name : "-");
    }
    EXPECT_THAT(names, ::testing::ElementsAre("level_001", "-", "-", "-", "level_005", "-", "-", "level_08"));
    std::vector<std::string> messages;
    for (const auto& error : result.errors) {
        messages.push_back(error.message);
    }
    // The errors are expected in file name order. That order also decides the duplicate: level_08
    // sorts before level_8, because 0 comes before 8, and so keeps the place. The gaps at 6 and 7
    // and the text file give no message.
    EXPECT_THAT(messages, ::testing::ElementsAre("extra: the file name gives no level number",
                                                 "level_002: Time must be between 0 and 86400 seconds (is 1000000000)",
                                                 "level_003: Pieces[0].Tag names no basic or booster kind",
                                                 "level_004: Goals[0].Tag is not among the level's pieces",
                                                 "level_8: level 8 is given by level_08 already"));
    EXPECT_TRUE(std::filesystem::exists(folder_ / "level_002.json"));  // never touched
}

// A file entry of every kind that cannot be read as a file: reading none of them hangs
// or costs memory, and each is left out with a log line naming it and the reason.
struct EntryCase {
    const char* name;
    // A plain function pointer, so the lambdas in the case list must not capture anything. An
    // ASSERT that fails inside one leaves only that lambda, not the test that called it.
    void (*make)(const std::filesystem::path& path);
    // Part of the expected message, looked up as a substring, so the wording around it may change.
    const char* reason;
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of as raw
// bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class LevelEntryTest : public LevelFolderTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(LevelEntryTest, IsLeftOutWithALogLineNamingIt) {
    LogCapture log;
    Write("level_001.json", R"({"Pieces":[{"Tag":"RedSphere","Amount":3}],"Time":30,"Goals":[{"Tag":"RedSphere","Amount":3}]})");
    const std::filesystem::path entry = folder_ / "level_002.json";
    GetParam().make(entry);
    const LevelLibrary::LoadResult result = LevelLibrary::LoadFolder(folder_.string());
    // Level 2's place stays, empty, so later levels keep their numbers.
    ASSERT_EQ(result.levels.size(), 2u);
    EXPECT_NE(result.levels[0], nullptr);
    EXPECT_EQ(result.levels[1], nullptr);
    // One bad entry gives exactly one error, and below exactly one log line, so a problem reported
    // twice fails as well.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].file, entry.string());
    EXPECT_NE(result.errors[0].message.find(GetParam().reason), std::string::npos) << result.errors[0].message;
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Levels: " + entry.string() + " left out"), std::string::npos) << log.lines[0];
}

// Opening a pipe for reading blocks until someone writes, and /dev/zero never reaches its end. The
// type of an entry therefore has to be checked before it is read, and for a link it is the type of
// the target that counts.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LevelEntryTest,
    ::testing::Values(
        EntryCase{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "(a folder)"},
        EntryCase{"Pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(a pipe)"},
        EntryCase{"LinkToDevZero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
                  "(a device)"},
        EntryCase{"OversizedSparseFile",
                  [](const std::filesystem::path& p) {
                      // resize_file works on an existing file only, so an empty one is created
                      // first.
                      std::ofstream{p};
                      // 1 << 30 is 1073741824 bytes, the number in the expected message. Growing
                      // the file this way usually takes no disk space for the contents, which
                      // keeps the case quick.
                      std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
                  },
                  "1073741824 bytes, more than the 262144 allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

// gameplay.json damaged in any way: the game plays on the built-in tuning, with a warning
// that names the file and the reason.
struct DamagedTuningCase {
    const char* name;
    void (*make)(const std::filesystem::path& path);
    const char* reason;
};

class DamagedGameplayTuningTest : public LevelFolderTest, public ::testing::WithParamInterface<DamagedTuningCase> {};

TEST_P(DamagedGameplayTuningTest, FallsBackToTheBuiltInDefaultsWithAWarning) {
    LogCapture log;
    const std::filesystem::path path = folder_ / "gameplay.json";
    GetParam().make(path);
    GameplayConfig loaded;
    // Fatal on an exception, because the comparisons below need a loaded object.
    ASSERT_NO_THROW(loaded = GameplayConfig::Load(path.string()));
    // Compared with a default-built object rather than with fixed numbers, so the built-in tuning
    // can change without touching this test. In the OutOfRange case it shows that the rejected -5
    // was not kept.
    const GameplayConfig defaults;
    EXPECT_EQ(loaded.pickupFailedForce, defaults.pickupFailedForce);
    EXPECT_EQ(loaded.boosterSpawnPosition, defaults.boosterSpawnPosition);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path.string()), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(GetParam().reason), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("using the built-in defaults"), std::string::npos) << log.lines[0];
}

// TooDeep writes 100 opening brackets and no closing ones, so it is broken JSON as well; the
// expected reason shows that the depth limit is reported first.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedGameplayTuningTest,
    ::testing::Values(
        DamagedTuningCase{"Missing", [](const std::filesystem::path&) {}, "No such file"},
        DamagedTuningCase{"Empty", [](const std::filesystem::path& p) { std::ofstream{p}; }, "is not valid JSON"},
        DamagedTuningCase{"Truncated", [](const std::filesystem::path& p) { std::ofstream(p) << R"({"pickupFailedForce":)"; },
                          "is not valid JSON"},
        DamagedTuningCase{"NulPadded",
                          [](const std::filesystem::path& p) {
                              // The length is given because a string built from the bare literal
                              // would end at the first NUL. The object takes 23 characters,
                              // offsets 0 to 22, so the first NUL is at 23; the 27 bytes include
                              // the literal's own terminator.
                              std::ofstream(p, std::ios::binary) << std::string("{\"pickupFailedForce\":1}\0\0{", 27);
                          },
                          "NUL byte at offset 23"},
        DamagedTuningCase{"OutOfRange", [](const std::filesystem::path& p) { std::ofstream(p) << R"({"pickupFailedForce":-5})"; },
                          "pickupFailedForce must be between"},
        DamagedTuningCase{"TooDeep", [](const std::filesystem::path& p) { std::ofstream(p) << std::string(100, '[') ; },
                          "deeper than 8 levels"},
        DamagedTuningCase{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "(a folder)"},
        DamagedTuningCase{"Pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "(a pipe)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The other tuning assets read at start-up, damaged in every form: each falls back to its
// built-in defaults (no streak tiers, no piece or booster sounds) with one warning naming
// the file, and the start goes on.
struct TuningAsset {
    const char* file;
    // Returns true when the loaded object equals the built-in defaults, which for these assets
    // means an empty list. This lets one test body serve three unrelated types.
    bool (*loadsDefaults)(const std::string& path);
};

void PrintTo(const TuningAsset& asset, std::ostream* os) { *os << asset.file; }

class DamagedStartUpTuningTest : public LevelFolderTest,
                                 public ::testing::WithParamInterface<std::tuple<TuningAsset, DamagedTuningCase>> {};

TEST_P(DamagedStartUpTuningTest, FallsBackToTheBuiltInDefaultsWithAWarning) {
    // The first part picks the file name and the loader, the second the way in which the file is
    // damaged.
    const auto& [asset, damage] = GetParam();
    LogCapture log;
    const std::filesystem::path path = folder_ / asset.file;
    damage.make(path);
    // Starts as false, so only a load that returned the defaults can make it true.
    bool defaults = false;
    ASSERT_NO_THROW(defaults = asset.loadsDefaults(path.string()));
    EXPECT_TRUE(defaults);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(path.string()), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(damage.reason), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("using the built-in defaults"), std::string::npos) << log.lines[0];
}

// Combine runs each of the 3 assets with each of the 9 kinds of damage, 27 tests in all. The
// damage texts must therefore be wrong for all three formats.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStartUpTuningTest,
    ::testing::Combine(
        ::testing::Values(TuningAsset{"streak.json",
                                      [](const std::string& path) { return StreakConfig::Load(path).streakTiers.empty(); }},
                          TuningAsset{"piece_sounds.json",
                                      [](const std::string& path) {
                                          return PieceSoundCollection::Load(path).Sounds.Empty();
                                      }},
                          TuningAsset{"booster_voice_over.json",
                                      [](const std::string& path) {
                                          return BoosterVoiceOverSoundCollection::Load(path).Sounds.Empty();
                                      }}),
        ::testing::Values(
            DamagedTuningCase{"Missing", [](const std::filesystem::path&) {}, "No such file"},
            DamagedTuningCase{"Empty", [](const std::filesystem::path& p) { std::ofstream{p}; }, "is not valid JSON"},
            DamagedTuningCase{"Truncated", [](const std::filesystem::path& p) { std::ofstream(p) << R"({"Sounds":[)"; },
                              "is not valid JSON"},
            DamagedTuningCase{"Random",
                              [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << "\x93\x01\xfe{]x"; },
                              "is not valid JSON"},
            DamagedTuningCase{"WrongType", [](const std::filesystem::path& p) { std::ofstream(p) << "[1,2,3]"; }, "object"},
            DamagedTuningCase{"Oversized",
                              [](const std::filesystem::path& p) {
                                  std::ofstream{p};
                                  std::filesystem::resize_file(p, std::uintmax_t{1} << 30);
                              },
                              "more than the 262144 allowed"},
            DamagedTuningCase{"Pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                              "(a pipe)"},
            DamagedTuningCase{"LinkToDevZero",
                              [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
                              "(a device)"},
            DamagedTuningCase{"Folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
                              "(a folder)"})),
    [](const auto& info) {
        std::string file = std::get<0>(info.param).file;
        // Test names may hold only letters, digits and underscores, so the extension is cut off at
        // the dot: streak.json with Missing becomes streak_Missing.
        file = file.substr(0, file.find('.'));
        return file + "_" + std::get<1>(info.param).name;
    });

// A slot triggers its placement sound by number: a number the game's event pack does not
// map is an error in the log at every piece that lands.
class TraySoundTest : public TilesTest::TilesFixture {};

TEST_F(TraySoundTest, EverySlotSoundsAnEventOfTheGamePackAndTheyRiseAsTheTrayFills) {
    std::ifstream in(Assets + "/audio/init_pack.json");
    // Makes a missing pack fail here with a clear message instead of as a parse exception below.
    ASSERT_TRUE(in.good());
    std::set<int> mapped;
    const nlohmann::json pack = nlohmann::json::parse(in);
    // Only the numbers are collected. A missing key or a value of the wrong type throws, which
    // fails the test.
    for (const auto& pair : pack.at("vaulaEvents")) {
        mapped.insert(pair.at("enumId").get<int>());
    }
    const auto& slots = scene_.board->slots;
    ASSERT_EQ(slots.size(), 7u);
    std::set<int> distinct;
    for (const auto& slot : slots) {
        ASSERT_TRUE(slot);
        EXPECT_TRUE(mapped.count(slot->placementSound) == 1) << slot->placementSound;
        distinct.insert(slot->placementSound);
    }
    // The seven slots share four sounds, and the first and third slot use the same one. Changing
    // the sound of a slot may need both of these checks adjusted.
    EXPECT_EQ(slots.front()->placementSound, slots[2]->placementSound);
    EXPECT_EQ(distinct.size(), 4u);
}

}  // namespace
