/*
 * Checks preference variables against the engine's PlayerPrefs, through the variables and through
 * the raw keys beneath them. Several tests write on one side and read on the other, which pins the
 * stored form: integers for flags, decimal text for dates and longs. The preferences are shared by
 * the whole process, so the fixture empties them before and after each test and points the data
 * path at a temporary folder meanwhile.
 */
#include <gtest/gtest.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/PlayerPrefs.hpp>
#include <Runtime/Exceptions.hpp>

#include <filesystem>
#include <unistd.h>

#include "Vesk/Shared/EngineCommon/Prefs/PrefVariable.hpp"

namespace fs = std::filesystem;
using namespace Vesk::Shared::EngineCommon;
namespace Prefs = Vesk::Shared::EngineCommon::StoredPrefExtensions;

namespace {

class PrefVariablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("prefvars-" + std::to_string(::getpid()));
        // A run that ended before TearDown may have left a folder under the same name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        // Redirected before DeleteAll, so that the clearing already applies to the temporary
        // folder.
        Engine::Application::SetPersistentDataPathForTests(folder_.string());
        Engine::PlayerPrefs::DeleteAll();
    }
    void TearDown() override {
        Engine::PlayerPrefs::DeleteAll();
        // An empty optional drops the override. The folder is removed last, once nothing points at
        // it.
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        Engine::Reset();
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

TEST_F(PrefVariablesTest, ABoolTellsAbsentFromFalseAndNoValueDeletesTheKey) {
    BoolPrefVariable flag("Flag");
    EXPECT_EQ(flag.Value(), std::nullopt);
    EXPECT_FALSE(flag.HasValue());
    // False is stored as the integer 0, so the key exists. The default of -1 in the raw read below
    // tells a stored 0 from an absent key.
    flag.SetValue(false);
    EXPECT_EQ(flag.Value(), std::optional<bool>(false));
    EXPECT_TRUE(flag.HasValue());
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("Flag", -1), 0);
    flag.SetValue(std::nullopt);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("Flag"));
}

TEST_F(PrefVariablesTest, AStoredTwoReadsAsFalse) {
    Engine::PlayerPrefs::SetInt("Flag", 2);
    // The C++ rule that a non-zero number is true does not hold here: 2 counts as a value, but
    // that value is false, while 1 reads as true.
    EXPECT_EQ(Prefs::GetBool(*NStoredPrefs::Instance(), "Flag"), std::optional<bool>(false));
    Engine::PlayerPrefs::SetInt("Flag", 1);
    EXPECT_EQ(BoolPrefVariable("Flag").Value(), std::optional<bool>(true));
}

TEST_F(PrefVariablesTest, AnAbsentStringReadsAsEmptyTextWithoutAValue) {
    StringPrefVariable name("Name");
    // An absent string comes back as a filled optional with empty text, unlike an absent flag, so
    // absence has to be asked of HasValue.
    EXPECT_EQ(name.Value(), std::optional<std::string>(""));
    EXPECT_FALSE(name.HasValue());
    name.SetValue("ana");
    EXPECT_EQ(name.Value(), std::optional<std::string>("ana"));
    name.Clear();
    EXPECT_FALSE(name.HasValue());
}

TEST_F(PrefVariablesTest, ADateTimeKeepsItsTicksExactly) {
    DateTimePrefVariable when("When");
    // The tick count alone is stored, as decimal text. All 18 digits survive, but the kind does
    // not: Utc comes back as Unspecified.
    const Runtime::DateTime written(638'400'000'123'456'789LL, Runtime::DateTimeKind::Utc);
    when.SetValue(written);
    ASSERT_TRUE(when.Value().has_value());
    EXPECT_EQ(when.Value()->Ticks(), written.Ticks());
    EXPECT_EQ(when.Value()->Kind(), Runtime::DateTimeKind::Unspecified);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("When"), "638400000123456789");
}

TEST_F(PrefVariablesTest, LongsAndTimeSpansTravelAsDecimalText) {
    EngineStoredPrefs prefs;
    // Far outside a 32-bit integer, yet inside the signed 64-bit range, which ends near -9.22e18.
    Prefs::SetLong(prefs, "Big", -9'000'000'000'000'000'000LL);
    EXPECT_EQ(Prefs::GetLong(prefs, "Big"), std::optional<std::int64_t>(-9'000'000'000'000'000'000LL));
    Prefs::SetTimeSpan(prefs, "Span", Runtime::TimeSpan(1234));
    EXPECT_EQ(Prefs::GetTimeSpan(prefs, "Span")->Ticks(), 1234);
    Prefs::SetLong(prefs, "Big", std::nullopt);
    EXPECT_EQ(Prefs::GetLong(prefs, "Big"), std::nullopt);
}

TEST_F(PrefVariablesTest, AKeyWrittenAsAnIntegerIsAFormatErrorForALong) {
    EngineStoredPrefs prefs;
    prefs.SetInt("Count", 5);
    // The stored integer 5 is not converted to the text "5"; a long is read from text, so the read
    // fails.
    EXPECT_THROW(Prefs::GetLong(prefs, "Count"), Runtime::FormatException);
    prefs.SetString("Count", "12x");
    EXPECT_THROW(Prefs::GetDateTime(prefs, "Count"), Runtime::FormatException);
    // These are valid digits, but the number exceeds the 64-bit maximum of about 9.22e18, so the
    // error is an overflow and not the format error that "12x" gives.
    prefs.SetString("Count", "99999999999999999999");
    EXPECT_THROW(Prefs::GetLong(prefs, "Count"), Runtime::OverflowException);
}

TEST_F(PrefVariablesTest, GetValueOrInitWithCallsTheFunctionOnlyWithoutAStoredValue) {
    IntPrefVariable lives("Lives");
    int calls = 0;
    const std::function<int()> make = [&calls] {
        ++calls;
        return 5;
    };
    // The first call finds nothing, runs the function and stores its 5. After 2 is written the
    // second call returns the 2, and the counter stays at 1.
    EXPECT_EQ(GetValueOrInitWith<int>(lives, make), 5);
    EXPECT_EQ(lives.Value(), std::optional<int>(5));
    lives.SetValue(2);
    EXPECT_EQ(GetValueOrInitWith<int>(lives, make), 2);
    EXPECT_EQ(calls, 1);
}

TEST_F(PrefVariablesTest, TwoVariablesOverOneKeyShareTheValue) {
    IntPrefVariable a("Shared");
    IntPrefVariable b("Shared");
    // A variable that cached its value would fail here: what a writes is read through b, and
    // clearing b empties a.
    a.SetValue(4);
    EXPECT_EQ(b.Value(), std::optional<int>(4));
    b.Clear();
    EXPECT_FALSE(a.HasValue());
}

}  // namespace
