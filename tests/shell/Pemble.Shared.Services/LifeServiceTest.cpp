/*
 * Checks how lives are spent, won, refilled and regenerated over time, and how they are saved,
 * restored and driven from the console. The fixture wires storage, level progression and service
 * together in Start, and the tests move a manual clock by hand, so a life falls due only when a
 * test says so. Each change is observed in three places: the service's data, the save file, and a
 * journal of the events sent over the bus. A save file or a different config has to be in place
 * before Start, because loading and catch-up happen there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Pemble/Shared/AppNotifier/AppNotifier.hpp"
#include "Pemble/Shared/RUVO/Events/LivesUpdatedEvent.hpp"
#include "Pemble/Shared/Services/LevelProgression/LevelProgressionStorage.hpp"
#include "Pemble/Shared/Services/Life/LifeService.hpp"
#include "Pemble/Shared/Services/Life/LivesConsoleCommand.hpp"
#include "Pemble/Shared/Services/Life/LocalLifeStorage.hpp"
#include "Pemble/Shared/Services/Life/TilesLifeConfigProvider.hpp"
#include "SaveFileFixture.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDAutoComplete.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"

using namespace Pemble::Shared;
using Pemble::Shared::RUVO::Events::LivesUpdatedEvent;
using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::TimeSpan;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr const char* LivesFile = "_LifeStorage.json";

// The date matches the fixture's starting clock, so a test that sets no time of its own runs at
// At(12, 0, 0).
DateTime At(const int hour, const int minute, const int second) {
    return DateTime(2026, 12, 27, hour, minute, second, DateTimeKind::Utc);
}

std::string Text(const std::optional<std::string>& text) { return text ? *text : "<none>"; }

class LifeServiceTest : public StateTest::SaveFileFixture {
protected:
    // The base class has to run first, because it creates the bus that the journal subscribes to.
    void SetUp() override {
        SaveFileFixture::SetUp();
        SubscribeJournal();
    }

    // A (re)start: storage, progression and service read their files, the service grants
    // what fell due while the game was closed.
    void Start() {
        // Storage and progression come first since the service is built from them. The config is
        // read from the member at this point, so a test can swap it beforehand.
        storage = std::make_shared<LocalLifeStorage>(persister, config);
        progression = std::make_shared<Pemble::Tiles::LevelProgressionStorage>(persister);
        service = std::make_shared<LifeService>(storage, bus, timeService, progression, config);
    }

    // NewPersister also replaces the bus, which drops the old subscription. The journal has to
    // subscribe again before Start, or events for lives granted during catch-up would be missed.
    // Entries from before the restart stay in the journal.
    void Restart() {
        NewPersister();
        SubscribeJournal();
        Start();
    }

    void SubscribeJournal() {
        // One entry reads amount/lives after/round/progression/transaction/details, so
        // "-1/4/1001/3//StartLevel" is one life spent, 4 left, in round 1001 at level 3, with an
        // empty transaction text.
        bus->Subscribe<LivesUpdatedEvent>(EventDelegate<LivesUpdatedEvent>([this](const LivesUpdatedEvent& e) {
            journal.push_back(std::to_string(e.amount) + "/" + std::to_string(e.livesAfterChange) + "/" +
                              std::to_string(e.gameRoundId) + "/" + Text(e.progression) + "/" + Text(e.txnRef) + "/" +
                              Text(e.featureDetails));
        }));
    }

    // Gives the file text exactly as the storage writes it, newline included, so it serves both as
    // a prepared save and as the expected result.
    std::string Saved(const int lives, const DateTime due) const {
        return "{\"LifeAmount\":" + std::to_string(lives) + ",\"NextLifeRegen\":\"" + due.ToIsoString() + "\"}\n";
    }

    std::shared_ptr<ILifeConfigProvider> config = std::make_shared<TilesLifeConfigProvider>();
    std::shared_ptr<LocalLifeStorage> storage;
    std::shared_ptr<Pemble::Tiles::LevelProgressionStorage> progression;
    std::shared_ptr<LifeService> service;
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(LifeServiceTest, WithoutASaveTheLivesAreFullAndNothingIsWritten) {
    Start();
    service->Update();
    EXPECT_EQ(service->GetData().LifeAmount, 5);
    EXPECT_TRUE(service->HasLife());
    EXPECT_FALSE(service->CanRegenLife());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(SavePath(LivesFile)));
}

// Two starts, a win, and the timed life: the due time never moves off 12:01:00.
TEST_F(LifeServiceTest, TheWorkedExampleOfTwoStartsAWinAndATimedLife) {
    Start();
    progression->SetCurrentLevel(3);

    clock->SetUtcNow(At(12, 0, 0));
    // Leaving the maximum starts the timer: 12:00:00 plus 60 s gives 12:01:00. The second use, at
    // 12:00:30, finds it already running and leaves it alone.
    EXPECT_TRUE(service->UseLife(1001, 3));
    EXPECT_EQ(ReadSave(LivesFile), "{\"LifeAmount\":4,\"NextLifeRegen\":\"2026-12-27T12:01:00.0000000Z\"}\n");

    clock->SetUtcNow(At(12, 0, 30));
    EXPECT_TRUE(service->UseLife(1031, 3));
    EXPECT_EQ(service->GetData().NextLifeRegen, At(12, 1, 0));

    clock->SetUtcNow(At(12, 0, 40));
    // A won life raises 3 to 4 without touching the timer, so the timed life still comes at
    // 12:01:00.
    service->RegenLife(1001, 3, true, std::string(), false);
    EXPECT_EQ(service->GetData().LifeAmount, 4);
    EXPECT_EQ(service->GetData().NextLifeRegen, At(12, 1, 0));

    // One second early nothing is granted; at exactly 12:01:00 the life arrives, so the due time
    // itself counts as due.
    clock->SetUtcNow(At(12, 0, 59));
    service->Update();
    EXPECT_EQ(service->GetData().LifeAmount, 4);
    clock->SetUtcNow(At(12, 1, 0));
    service->Update();

    EXPECT_EQ(service->GetData().LifeAmount, 5);
    // This life reaches the maximum of 5, so no further one is scheduled and the old due time
    // stays.
    EXPECT_EQ(service->GetData().NextLifeRegen, At(12, 1, 0));
    // The timed life belongs to no round and carries -1; its level 3 comes from the progression
    // set at the top, not from a call argument.
    EXPECT_THAT(journal, ElementsAre("-1/4/1001/3//StartLevel", "-1/3/1031/3//StartLevel", "1/4/1001/3//",
                                     "1/5/-1/3//Regen"));
    EXPECT_EQ(ReadSave(LivesFile), Saved(5, At(12, 1, 0)));
}

// Two uses leave 3 lives and a due time of 12:01:00. The late frame grants the fourth, and the
// next is due at 12:02:00 rather than 12:02:20, so late frames do not add up to a delay.
TEST_F(LifeServiceTest, BelowTheMaximumATimedLifeMovesTheDueTimeOnFromTheOldDueTime) {
    Start();
    clock->SetUtcNow(At(12, 0, 0));
    service->UseLife(1, 0);
    service->UseLife(2, 0);
    clock->SetUtcNow(At(12, 1, 20));  // late by 20 s
    service->Update();
    EXPECT_EQ(service->GetData().LifeAmount, 4);
    EXPECT_EQ(service->GetData().NextLifeRegen, At(12, 2, 0));
}

TEST_F(LifeServiceTest, TheLastLifeUsedLeavesNoneAndAFurtherUseChangesNothing) {
    Start();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(service->UseLife(i, 0));
    }
    EXPECT_FALSE(service->HasLife());
    journal.clear();
    // The file is captured at zero lives so that the refused sixth use can be shown to leave it as
    // it was.
    const std::string saved = ReadSave(LivesFile);

    EXPECT_FALSE(service->UseLife(9, 0));

    EXPECT_EQ(service->GetData().LifeAmount, 0);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(ReadSave(LivesFile), saved);
}

// Neither a win nor a refill may go above 5. With nothing to add there is no event and no file,
// even though the calls carry round and transaction data.
TEST_F(LifeServiceTest, AtTheMaximumRegenAndRefillChangeNothingAndWriteNothing) {
    Start();
    service->RegenLife(1, 0, true, "Win", false);
    service->RefillLife("txn", "Shop", 1, "2");
    EXPECT_EQ(service->GetData().LifeAmount, 5);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(SavePath(LivesFile)));
}

// Three uses leave 2 lives, and the refill adds the missing 3 as a single event. The due time
// moves on by one period, from 12:01:00 to 12:02:00, not by one period per life.
TEST_F(LifeServiceTest, ARefillFillsUpInOneChange) {
    Start();
    clock->SetUtcNow(At(12, 0, 0));
    for (int i = 0; i < 3; ++i) {
        service->UseLife(i, 0);
    }
    journal.clear();
    service->RefillLife("txn-7", "Shop", 77, "level 4");
    EXPECT_EQ(service->GetData().LifeAmount, 5);
    EXPECT_EQ(service->GetData().NextLifeRegen, At(12, 2, 0));
    EXPECT_THAT(journal, ElementsAre("3/5/77/level 4/txn-7/Shop"));
}

TEST_F(LifeServiceTest, LivesSurviveARestart) {
    Start();
    clock->SetUtcNow(At(12, 0, 0));
    service->UseLife(1, 0);
    service->UseLife(2, 0);
    // Half a period has passed, so the restart finds no life due and has to bring back 3 lives and
    // the due time unchanged.
    clock->SetUtcNow(At(12, 0, 30));

    Restart();

    EXPECT_EQ(service->GetData().LifeAmount, 3);
    EXPECT_EQ(service->GetData().NextLifeRegen, At(12, 1, 0));
}

// The first two values are the saved lives and the time of the start; the others are the expected
// lives, next due time and number of events.
struct CatchUp {
    int lives;
    DateTime now;
    int livesAfter;
    DateTime dueAfter;
    int granted;
};

class LifeCatchUpTest : public LifeServiceTest, public ::testing::WithParamInterface<CatchUp> {};

// Closed with the due time 11:58:00 in the past: one life for 11:58, 11:59, 12:00 ... as
// far as now allows, at most up to 5; at 5 the due time stays at the last one granted.
TEST_P(LifeCatchUpTest, TheLivesThatFellDueWhileClosedAreGrantedAtStart) {
    const CatchUp c = GetParam();
    WriteSave(LivesFile, Saved(c.lives, At(11, 58, 0)));
    clock->SetUtcNow(c.now);

    Start();

    EXPECT_EQ(service->GetData().LifeAmount, c.livesAfter);
    EXPECT_EQ(service->GetData().NextLifeRegen, c.dueAfter);
    // Catch-up sends one event per life instead of one for the sum, so the journal length equals
    // the lives granted.
    EXPECT_EQ(static_cast<int>(journal.size()), c.granted);
    EXPECT_EQ(ReadSave(LivesFile), Saved(c.livesAfter, c.dueAfter));
}

// The first case starts exactly at the due time and gets one life. At 12:00:30 the lives of 11:58,
// 11:59 and 12:00 are granted, and the next is due at 12:01. At 18:00 an empty count fills with
// the fifth life, that of 12:02, while a count of 3 needs just 11:58 and 11:59.
INSTANTIATE_TEST_SUITE_P(Cases, LifeCatchUpTest,
                         ::testing::Values(CatchUp{0, At(11, 58, 0), 1, At(11, 59, 0), 1},
                                           CatchUp{0, At(12, 0, 30), 3, At(12, 1, 0), 3},
                                           CatchUp{0, At(18, 0, 0), 5, At(12, 2, 0), 5},
                                           CatchUp{3, At(18, 0, 0), 5, At(11, 59, 0), 2}));

TEST_F(LifeServiceTest, CatchUpLivesAreTimedLivesOfTheCurrentLevel) {
    WriteSave("_LevelProgression.json", "{\"currentLevel\":12,\"lastPlayedLevelId\":-1}");
    // Three lives would be due by 12:00:00, but 4 saved lives leave room for one, hence the single
    // event, with level 12 read from the progression file.
    WriteSave(LivesFile, Saved(4, At(11, 58, 0)));
    Start();
    EXPECT_THAT(journal, ElementsAre("1/5/-1/12//Regen"));
}

// While the game runs a due life comes in the first frame at or past its time, and never
// two in one frame, however far the clock moved.
TEST_F(LifeServiceTest, AtMostOneLifeArrivesPerFrame) {
    WriteSave(LivesFile, Saved(0, At(12, 0, 0)));
    // One second before the due time, so Start grants nothing and the first frame still shows 0.
    clock->SetUtcNow(At(11, 59, 59));
    Start();
    AppNotifier notifier;
    notifier.RegisterUpdatable(*service);

    std::vector<int> livesPerFrame;
    for (int frame = 0; frame < 7; ++frame) {
        notifier.Update();
        livesPerFrame.push_back(service->GetData().LifeAmount);
        // The clock moves after the count is taken: the second frame runs at exactly 12:00:00, and
        // each later one 10 minutes on. Ten periods pass between those frames, yet the count rises
        // by one each time until it stops at 5.
        clock->Advance(frame == 0 ? TimeSpan::FromSeconds(1) : TimeSpan::FromMinutes(10));
    }
    EXPECT_THAT(livesPerFrame, ElementsAre(0, 1, 2, 3, 4, 5, 5));
}

struct DueAhead {
    DateTime saved;
    DateTime loaded;
    bool warned;
};

class LifeDueAheadTest : public LifeServiceTest, public ::testing::WithParamInterface<DueAhead> {};

// At 12:00 with a 60 s period a life is never due after 12:01:00: a due time further
// ahead is brought back to it, with a warning; one within the period is kept.
TEST_P(LifeDueAheadTest, ADueTimeMoreThanOnePeriodAheadIsClampedToNowPlusThePeriod) {
    const DueAhead c = GetParam();
    WriteSave(LivesFile, Saved(2, c.saved));
    clock->SetUtcNow(At(12, 0, 0));

    Start();

    EXPECT_EQ(service->GetData().NextLifeRegen, c.loaded);
    EXPECT_EQ(Logged("more than one period ahead"), c.warned);
    // Whether moved or kept, the due time still lies ahead of 12:00:00, so loading grants no life.
    EXPECT_THAT(journal, IsEmpty());
}

// The middle cases mark the border: 12:01:01 is one second too far and is pulled back, while
// 12:01:00 is exactly one period ahead and is kept without a warning.
INSTANTIATE_TEST_SUITE_P(Times, LifeDueAheadTest,
                         ::testing::Values(DueAhead{At(12, 26, 0), At(12, 1, 0), true},
                                           DueAhead{At(12, 1, 1), At(12, 1, 0), true},
                                           DueAhead{At(12, 1, 0), At(12, 1, 0), false},
                                           DueAhead{At(12, 0, 30), At(12, 0, 30), false}));

// The clock set back while the game runs: the next frame clamps the due time, and the
// life comes one period after the new now.
TEST_F(LifeServiceTest, AClockSetBackWhileRunningClampsTheDueTimeAtTheNextFrame) {
    // Due 40 s after the start and thus within the period, so loading leaves it alone and the
    // later change comes from Update.
    WriteSave(LivesFile, Saved(2, At(12, 0, 40)));
    clock->SetUtcNow(At(12, 0, 0));
    Start();
    clock->SetUtcNow(At(11, 0, 0));
    service->Update();
    EXPECT_EQ(service->GetData().NextLifeRegen, At(11, 1, 0));
    // The corrected time is saved at once, although the number of lives did not change.
    EXPECT_EQ(ReadSave(LivesFile), Saved(2, At(11, 1, 0)));
    clock->SetUtcNow(At(11, 1, 0));
    service->Update();
    EXPECT_EQ(service->GetData().LifeAmount, 3);
}

struct SavedCount {
    int saved;
    int loaded;
};

class LifeClampTest : public LifeServiceTest, public ::testing::WithParamInterface<SavedCount> {};

// A count that can be read but is out of range is corrected and logged, unlike unreadable data,
// which is put aside as a whole.
TEST_P(LifeClampTest, ACountOutsideZeroToTheMaximumIsClampedWhenLoaded) {
    const SavedCount c = GetParam();
    WriteSave(LivesFile, Saved(c.saved, At(13, 0, 0)));  // due in the future: no catch-up
    clock->SetUtcNow(At(12, 0, 0));

    Start();

    EXPECT_EQ(service->GetData().LifeAmount, c.loaded);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(Logged("lies outside 0 to 5"));
}

// One value below the range, one above it, and the lowest 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Counts, LifeClampTest,
                         ::testing::Values(SavedCount{-3, 0}, SavedCount{9, 5}, SavedCount{-2147483648, 0}));

class LifeBadSaveTest : public LifeServiceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LifeBadSaveTest, IsKeptAsideAndTheLivesStartFull) {
    const std::string text = GetParam();
    WriteSave(LivesFile, text);

    ASSERT_NO_THROW(Start());

    EXPECT_EQ(service->GetData().LifeAmount, 5);
    EXPECT_EQ(KeptAside(LivesFile).size(), 1u);
    EXPECT_TRUE(Logged("Lives: the saved data could not be read"));
    // The bad file no longer stands under its own name, and the full lives that replace it are not
    // written until something changes.
    EXPECT_FALSE(std::filesystem::exists(SavePath(LivesFile)));
}

// In order: JSON cut off inside a key, a count given as a string, a due time that is no date, a
// missing due time, and 4294967296, which is 2 to the power of 32 and would turn into 0 if cut to
// 32 bits.
INSTANTIATE_TEST_SUITE_P(Files, LifeBadSaveTest,
                         ::testing::Values("{\"LifeAmount\":3,\"NextLifeRe",
                                           "{\"LifeAmount\":\"3\",\"NextLifeRegen\":\"2026-12-27T12:00:00Z\"}",
                                           "{\"LifeAmount\":3,\"NextLifeRegen\":\"tomorrow\"}",
                                           "{\"LifeAmount\":3}",
                                           "{\"LifeAmount\":4294967296,\"NextLifeRegen\":\"2026-12-27T12:00:00Z\"}"));

namespace {

// A larger maximum shows that the console's bound of 5 is fixed.
class EightLives final : public ILifeConfigProvider {
public:
    std::int32_t GetRegenTimeInSeconds() const override { return 60; }
    std::int32_t GetMaxLifeAmount() const override { return 8; }
};

}  // namespace

TEST_F(LifeServiceTest, ConsoleLifeAddGrantsAtMostFiveForcedLivesThenOneDefaultEvent) {
    // Set before Start, which hands the config to both storage and service. With room for 8 lives
    // and 10 requested, stopping at 5 can only come from the command.
    config = std::make_shared<EightLives>();
    WriteSave(LivesFile, Saved(0, At(12, 0, 50)));
    clock->SetUtcNow(At(12, 0, 0));
    Start();
    LivesConsoleCommand console(service, bus);

    console.LifeAdd(10);

    EXPECT_EQ(service->GetData().LifeAmount, 5);
    // The due time lies 50 s ahead, so no timed life mixes in, and the forced lives leave it where
    // it was.
    EXPECT_EQ(service->GetData().NextLifeRegen, At(12, 0, 50));
    EXPECT_THAT(journal, ElementsAre("1/1/-1/-1//", "1/2/-1/-1//", "1/3/-1/-1//", "1/4/-1/-1//", "1/5/-1/-1//",
                                     "0/0/0/<none>/<none>/<none>"));
}

// From 5 lives, removing 2 gives 4 and 3, AddLife gives 4, and LifeAdd(10) gets one life in before
// the maximum of 5. Each of the three commands ends with one default event, the 0/0/0 entry.
TEST_F(LifeServiceTest, ConsoleCommandsStopAtTheMaximumAndAtZero) {
    Start();
    LivesConsoleCommand console(service, bus);
    console.LifeRemove(2);
    console.AddLife();
    console.LifeAdd(10);
    EXPECT_THAT(journal, ElementsAre("-1/4/-1/-1//StartLevel", "-1/3/-1/-1//StartLevel", "0/0/0/<none>/<none>/<none>",
                                     "1/4/-1/-1//", "0/0/0/<none>/<none>/<none>", "1/5/-1/-1//",
                                     "0/0/0/<none>/<none>/<none>"));
}

TEST(LivesConsoleCommandTest, DeclaresTwoCommandsAndTwoButtonsForTheConsole) {
    using namespace Vesk::VeskConsole;
    const TypeDescriptor& type = ConsoleTypes::Of<LivesConsoleCommand>();
    const auto& methods = type.DeclaredMethods();
    // An ASSERT, because the indexes used below would be out of range with fewer methods. They
    // also fix the order: commands first, then buttons.
    ASSERT_EQ(methods.size(), 4u);

    const auto* add = dynamic_cast<const CMDCommand*>(methods[0]->attributes.at(0).get());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(methods[0]->name, "LifeAdd");
    EXPECT_EQ(add->Description, "Add Life");
    EXPECT_FALSE(add->IsHiddenInList);
    const auto* options = dynamic_cast<const CMDAutoCompleteOptions*>(methods[0]->parameters.at(0).attributes.at(0).get());
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->Options.size(), 2u);
    // The cast also checks the stored type, since any_cast throws if the option holds anything but
    // an int.
    EXPECT_EQ(std::any_cast<int>(options->Options[1]), 5);
    EXPECT_EQ(dynamic_cast<const CMDCommand*>(methods[1]->attributes.at(0).get())->Description, "Remove Life");

    const auto* addButton = dynamic_cast<const CMDButton*>(methods[2]->attributes.at(0).get());
    const auto* removeButton = dynamic_cast<const CMDButton*>(methods[3]->attributes.at(0).get());
    ASSERT_NE(addButton, nullptr);
    ASSERT_NE(removeButton, nullptr);
    EXPECT_EQ(addButton->text, "Add Life");
    EXPECT_EQ(addButton->AbsolutePath, "/Cheats/Life");
    EXPECT_FALSE(addButton->closeConsoleAfterClick);
    EXPECT_EQ(removeButton->text, "Remove Life");
    // Just the relation matters here: the add button comes before the remove button.
    EXPECT_LT(addButton->ShowOrder, removeButton->ShowOrder);
}
