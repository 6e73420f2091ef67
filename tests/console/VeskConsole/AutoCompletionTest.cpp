/*
 * Exercises command and parameter completion through a CommandsManager filled from small classes
 * that describe their methods to ConsoleTypes. The plain cases call the fuzzy scorer and the
 * option helpers directly, while the fixture registers a Completing object first and then queries
 * the manager with partial input. Type descriptions are held in state shared between cases, so a
 * case that registers a type clears it with ConsoleTypes::ResetForTests once done.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vesk/VeskConsole/Console/Attributes/CMDAutoComplete.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDCommand.hpp"
#include "Vesk/VeskConsole/Console/CommandsManager.hpp"
#include "Vesk/VeskConsole/Console/Helpers/AutoCompletion/StringOptions.hpp"

using namespace Vesk::VeskConsole;
using ::testing::ElementsAre;

namespace {

class Completing {
public:
    void List() {}
    void Clear() {}
    void Speed(float) {}
    void Pick(std::string, bool) {}
    void Secret() {}
    // Neither alphabetical nor numeric order, so the sorted result expected for Pick has to come
    // from the completion code.
    std::vector<std::string> Names() { return {"item10", "item2", "item1"}; }
    static void DescribeConsole(TypeBuilder<Completing>& type) {
        type.Method("List", &Completing::List).With(CMDCommand("lists"));
        type.Method("Clear", &Completing::Clear).With(CMDCommand("clears"));
        type.Method("Secret", &Completing::Secret).With(CMDCommand("hidden", true));
        // The options are declared out of order on purpose: the test for a trailing space expects
        // them ascending.
        type.Method("Speed", &Completing::Speed)
            .Parameters({"factor"})
            .With(CMDCommand("speed"))
            .ParameterWith(0, CMDAutoCompleteOptions(4.0f, 0.0f, 0.25f, 1.0f));
        type.Method("Pick", &Completing::Pick)
            .Parameters({"name", "flag"})
            .With(CMDCommand("pick"))
            .ParameterWith(0, CMDAutoComplete("Names"));
        // Described without a CMDCommand, so the name given to Pick's CMDAutoComplete can be
        // resolved to a method.
        type.Method("Names", &Completing::Names);
    }
};

class DoubleDeclared {
public:
    void Go(int) {}
    static void DescribeConsole(TypeBuilder<DoubleDeclared>& type) {
        type.Method("Go", &DoubleDeclared::Go)
            .Parameters({"n"})
            .With(CMDCommand())
            .ParameterWith(0, CMDAutoCompleteOptions(1))
            .ParameterWith(0, CMDAutoComplete("Nothing"));
    }
};

class LongNamed {
public:
    void Run() {}
};

// Keeps the order of the results, so comparing with ElementsAre checks the ranking as well as the
// content.
std::vector<std::string> Commands(const std::vector<AutoCompleteResult>& results) {
    std::vector<std::string> names;
    for (const auto& result : results) {
        names.push_back(result.command);
    }
    return names;
}

class AutoCompletionTest : public ::testing::Test {
protected:
    void SetUp() override { manager.AddCommandsFromObject(&owner); }
    void TearDown() override { ConsoleTypes::ResetForTests(); }
    Completing owner;
    CommandsManager manager;
};

}  // namespace

TEST(FuzzyMatchingTest, ScoresFirstLetterAndRanges) {
    const auto match = FuzzyMatching::Match("ls", "List");
    ASSERT_TRUE(match.doesMatch);
    // The letters match at 0 and 2. They are not adjacent, so no sequential bonus applies: 100 +
    // 30 for the first letter.
    EXPECT_EQ(match.score, 130);
    // Matches are half-open ranges, start included and end excluded.
    EXPECT_THAT(match.matches, ElementsAre(std::pair(0, 1), std::pair(2, 3)));
}

TEST(FuzzyMatchingTest, LongerPatternNeverMatchesAndFullMatchGetsBonus) {
    EXPECT_FALSE(FuzzyMatching::Match("Lists", "List").doesMatch);
    // 100 + first letter 30 + 3 sequential 45 + full 100.
    EXPECT_EQ(FuzzyMatching::Match("list", "List").score, 275);
}

TEST(FuzzyMatchingTest, ThirtyTwoPositionsAtMost) {
    const std::string word(32, 'a');
    const auto match = FuzzyMatching::Match(word, word);
    ASSERT_TRUE(match.doesMatch);
    // Adjacent positions merge into one range. One letter more and even identical texts no longer
    // match.
    EXPECT_THAT(match.matches, ElementsAre(std::pair(0, 32)));
    EXPECT_FALSE(FuzzyMatching::Match(word + "a", word + "a").doesMatch);
}

TEST_F(AutoCompletionTest, ContainsRanksEarlierPositionsFirst) {
    const auto results = manager.GetAvailableAutoCompletes(AutoCompleteMethod::Contains, "l");
    EXPECT_THAT(Commands(results), ElementsAre("List", "Clear"));
    // The score is the negated position of the hit: 'l' is at 0 in List and at 1 in Clear,
    // whatever its case.
    EXPECT_EQ(results[0].score, 0);
    EXPECT_EQ(results[1].score, -1);
    EXPECT_THAT(results[1].matchPositions, ElementsAre(std::pair(1, 2)));
}

TEST_F(AutoCompletionTest, HiddenCommandsAreNotOffered) {
    // The full name is typed, so the empty answer is due to the hidden flag and not to a poor
    // match.
    EXPECT_TRUE(manager.GetAvailableAutoCompletes(AutoCompleteMethod::FuzzyMatching, "Secret").empty());
}

TEST(AutoCompletionFallback, ThirtyThreeCharactersUseContains) {
    // Fuzzy matching holds 32 positions, so only containment can find a 33-character word.
    const std::string word = "abcdefghijklmnopqrstuvwxyzABCDEFG";
    ASSERT_EQ(word.size(), 33u);
    ASSERT_FALSE(FuzzyMatching::Match(word, "xx" + word).doesMatch);
    // LongNamed has no DescribeConsole because its command name is built at run time; it must be
    // described before the object is registered.
    ConsoleTypes::Describe<LongNamed>("LongNamed", [&word](TypeBuilder<LongNamed>& type) {
        type.Method("xx" + word, &LongNamed::Run).With(CMDCommand());
    });
    LongNamed owner;
    CommandsManager manager;
    manager.AddCommandsFromObject(&owner);
    const auto results = manager.GetAvailableAutoCompletes(AutoCompleteMethod::FuzzyMatching, word);
    ASSERT_EQ(results.size(), 1u);
    // The word starts after "xx", at position 2, hence -2.
    EXPECT_EQ(results[0].score, -2);
    ConsoleTypes::ResetForTests();
}

TEST_F(AutoCompletionTest, TrailingSpaceListsEveryOptionInOrder) {
    // The space ends the command name, so completion moves on to the first parameter.
    const auto results = manager.GetAvailableAutoCompletes(AutoCompleteMethod::FuzzyMatching, "Speed ");
    EXPECT_THAT(Commands(results), ElementsAre("0.0", "0.25", "1.0", "4.0"));
    for (const auto& result : results) {
        EXPECT_EQ(result.score, 0);
    }
}

TEST_F(AutoCompletionTest, ParameterSourcesSortNaturallyAndBooleansComplete) {
    // The last word is the one being completed, and its index selects the parameter.
    EXPECT_THAT(manager.GetOptions({"pick", ""}), ElementsAre("item1", "item2", "item10"));
    EXPECT_THAT(manager.GetOptions({"pick", "x", ""}), ElementsAre("true", "false"));
    // A fourth word would be a third parameter, and Pick takes two.
    EXPECT_TRUE(manager.GetOptions({"pick", "x", "y", ""}).empty());
    EXPECT_TRUE(manager.GetOptions({"unknown", ""}).empty());
}

TEST(StringOptionsTest, NaturalSortAndMixedTypes) {
    EXPECT_THAT(StringOptions::SortNatural({"1", "10", "2"}), ElementsAre("1", "2", "10"));
    EXPECT_THAT(StringOptions::Convert(std::vector<std::any>{1.0f, 0.25f, 0.0f}, true), ElementsAre("0.0", "0.25", "1.0"));
    // An int next to a float is refused rather than converted.
    EXPECT_THROW(StringOptions::Convert(std::vector<std::any>{1, 2.0f}, true), Runtime::Exception);
}

TEST(AutoCompleteDeclarations, TwoRecordsOnOneParameterAbortRegistration) {
    DoubleDeclared owner;
    CommandsManager manager;
    try {
        manager.AddCommandsFromObject(&owner);
        FAIL() << "registered";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "Found multiple CMDAutoComplete/CMDAutoCompleteOptions attributes on parameter n");
    }
    // The exception leaves no half-registered command behind.
    EXPECT_TRUE(manager.Commands().empty());
    ConsoleTypes::ResetForTests();
}
