/*
 * Runs the list, sequence, text, random and object helpers on small literal inputs and compares
 * results, out parameters and call counts exactly. Tests that depend on chance pass a
 * ScriptedRandom instead of a real generator, so every swap and the number of draws can be worked
 * out by hand. The tests share no data with each other, but inside a test later checks often start
 * from the state an earlier call left behind, so their order matters.
 */
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/Utilities/LinqExtensions.hpp"
#include "Vesk/Shared/Common/Utilities/ListExtensions.hpp"
#include "Vesk/Shared/Common/Utilities/ObjectExtensions.hpp"
#include "Vesk/Shared/Common/Utilities/RandomExtensions.hpp"
#include "Vesk/Shared/Common/Utilities/StringBuilderExtensions.hpp"
#include "Vesk/Shared/Common/Utilities/StringExtensions.hpp"

using namespace Vesk::Shared::Common;

namespace {

// A generator that hands out scripted numbers and counts the draws.
struct ScriptedRandom {
    std::vector<int> integers;
    double fraction = 0.0;
    int draws = 0;
    int Next(int maxExclusive) {
        // The running draw count picks the entry, so a short script repeats from its start. An
        // empty script yields 0, which also keeps the modulo away from a zero size.
        const int value = integers.empty() ? 0 : integers[static_cast<std::size_t>(draws) % integers.size()];
        ++draws;
        // Folds the scripted number into the range below maxExclusive: a scripted 2 stays 2 under
        // a bound of 3 but becomes 0 under a bound of 2. The bound must not be zero.
        return value % maxExclusive;
    }
    double NextDouble() {
        ++draws;
        return fraction;
    }
};

}  // namespace

TEST(ListExtensions, ShuffleDrawsOncePerElementOverTheWholeList) {
    ScriptedRandom random;
    std::vector<int> empty;
    ListExtensions::Shuffle(empty, random);
    EXPECT_EQ(random.draws, 0);

    std::vector<int> one{7};
    ListExtensions::Shuffle(one, random);
    // Even a single element costs one draw. Stopping the loop before the last element would give
    // the same list here but shift every later number taken from the generator.
    EXPECT_EQ(random.draws, 1);
    EXPECT_EQ(one, std::vector<int>{7});

    // i=0 swaps with 2, i=1 with 2, i=2 with 0: [a,b,c] -> [c,b,a] -> [c,a,b] -> [b,a,c].
    ScriptedRandom scripted{{2, 2, 0}};
    std::vector<std::string> list{"a", "b", "c"};
    ListExtensions::Shuffle(list, scripted);
    EXPECT_EQ(scripted.draws, 3);
    EXPECT_EQ(list, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(ListExtensions, RemoveLast) {
    std::vector<int> numbers;
    // On an empty list the result is 0, the same as a removed 0 would give, so a caller has to
    // check the size to tell them apart.
    EXPECT_EQ(ListExtensions::RemoveLastIfAny(numbers), 0);
    EXPECT_TRUE(numbers.empty());
    try {
        ListExtensions::RemoveLast(numbers);
        // Reached only when RemoveLast returned normally; without it a missing exception would
        // pass unnoticed.
        ADD_FAILURE();
    } catch (const Runtime::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Cannot remove element from empty list");
    }
    numbers = {1, 2};
    EXPECT_EQ(ListExtensions::RemoveLastIfAny(numbers), 2);
    EXPECT_EQ(numbers, std::vector<int>{1});
}

TEST(ListExtensions, Sorts) {
    std::vector<int> keys{1, 3, 2};
    ListExtensions::SortByDecending(keys, [](int k) { return k; });
    EXPECT_EQ(keys, (std::vector<int>{3, 2, 1}));
    ListExtensions::SortBy(keys, [](int k) { return k; });
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
    int array[] = {5, 4, 6};
    // The comparator is three-way: a negative result puts a first. For a=6 and b=4 it gives -2, so
    // 6 leads and the order is descending.
    ListExtensions::Sort(array, [](int a, int b) { return b - a; });
    EXPECT_EQ(array[0], 6);
    EXPECT_EQ(array[2], 4);
}

TEST(LinqExtensions, AreAllElementsSame) {
    // Starts at a value none of the calls should leave behind, so the 0 written for the empty
    // sequence is visible.
    int repeating = -1;
    EXPECT_TRUE(LinqExtensions::AreAllElementsSame(std::vector<int>{}, repeating));
    EXPECT_EQ(repeating, 0);
    EXPECT_TRUE(LinqExtensions::AreAllElementsSame(std::vector<int>{4}, repeating));
    EXPECT_EQ(repeating, 4);
    EXPECT_FALSE(LinqExtensions::AreAllElementsSame(std::vector<int>{1, 1, 2}, repeating));
    // A mixed sequence resets the out parameter to 0 instead of leaving the earlier 4 or the first
    // element 1.
    EXPECT_EQ(repeating, 0);
    EXPECT_TRUE(LinqExtensions::AreAllElementsSame(std::vector<int>{3, 3}));
}

TEST(LinqExtensions, ToDictionaryFirstOrLastWins) {
    const std::vector<std::pair<std::string, int>> pairs{{"a", 1}, {"a", 2}};
    int valueCalls = 0;
    const auto first = LinqExtensions::ToDictionary(
        pairs, [](const auto& p) { return p.first; },
        [&](const auto& p) {
            ++valueCalls;
            return p.second;
        });
    EXPECT_EQ(first.at("a"), 1);
    // The second pair has a key already present, so it is dropped before its value selector runs;
    // selecting first and discarding later would count 2.
    EXPECT_EQ(valueCalls, 1);
    const auto last = LinqExtensions::ToDictionary(pairs);
    // Without selectors the rule is reversed: the later pair overwrites the earlier one.
    EXPECT_EQ(last.at("a"), 2);
}

TEST(LinqExtensions, ConcatIsLazyAndRereadsTheSequence) {
    std::vector<int> original{1, 2};
    // The sequence refers to the original vector instead of copying it, so that vector must
    // outlive it. Iterators are taken afresh on each begin(), which is why the push_back below,
    // which may reallocate, does no harm.
    const auto sequence = LinqExtensions::Concat(original, 9);
    original.push_back(3);
    EXPECT_EQ(std::vector<int>(sequence.begin(), sequence.end()), (std::vector<int>{1, 2, 3, 9}));
    original.clear();
    EXPECT_EQ(std::vector<int>(sequence.begin(), sequence.end()), (std::vector<int>{9}));
}

TEST(LinqExtensions, IndexOfFindIndexForEach) {
    const std::vector<int> numbers{4, 7, 7};
    EXPECT_EQ(LinqExtensions::IndexOf(numbers, 7), 1);
    EXPECT_EQ(LinqExtensions::IndexOf(numbers, 5), -1);
    const std::vector<std::shared_ptr<int>> refs{std::make_shared<int>(1), nullptr};
    // An empty pointer can be searched for like any other value, so comparing elements must not
    // dereference them.
    EXPECT_EQ(LinqExtensions::IndexOf(refs, std::shared_ptr<int>()), 1);
    EXPECT_EQ(LinqExtensions::FindIndex(numbers, [](int n) { return n > 5; }), 1);

    std::vector<int> indices;
    // The callback may take the element with its index or the element alone; both forms are used
    // here.
    LinqExtensions::ForEach(numbers, [&](int, int index) { indices.push_back(index); });
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
    int sum = 0;
    LinqExtensions::ForEach(numbers, [&](int n) { sum += n; });
    EXPECT_EQ(sum, 18);
}

TEST(StringBuilderExtensions, AppendRangeAndJoin) {
    const std::vector<std::optional<std::string>> texts{"a", std::nullopt, "b"};
    std::string sb;
    StringBuilderExtensions::AppendRange(sb, texts);
    // A missing text adds nothing, not even a placeholder.
    EXPECT_EQ(sb, "ab");

    const std::vector<std::string> items{"x", "y", "z"};
    std::string joined;
    StringBuilderExtensions::AppendRange(joined, items, std::string_view(""));
    EXPECT_EQ(joined, "xyz");
    std::string separated;
    // The builder itself is returned, so append continues on the same string. The separator stands
    // only between items.
    StringBuilderExtensions::AppendRange(separated, items, std::string_view(", ")).append("!");
    EXPECT_EQ(separated, "x, y, z!");

    std::string lines;
    StringBuilderExtensions::AppendLines(lines, items);
    // Line breaks only separate the items; none follows the last.
    EXPECT_EQ(lines, "x\ny\nz");

    // Prefix and suffix are written even when there is nothing to join.
    EXPECT_EQ(StringBuilderExtensions::JoinToString(std::vector<int>{}, [](int n) { return n * 2; }, ",", "<", ">"),
              "<>");
    EXPECT_EQ(StringBuilderExtensions::JoinToString(std::vector<int>{1, 2}, [](int n) { return n * 2; }, "+"), "2+4");
    EXPECT_EQ(StringBuilderExtensions::JoinToString(std::string("abc"), "-"), "a-b-c");
}

TEST(StringExtensions, SplitLines) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // A carriage return followed by a line feed is one break, but the reverse order is two, which
    // leaves an empty piece between them. A break at the end yields a final empty piece, and empty
    // text still gives one piece.
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\n", {"a", ""}},
        {"", {""}},
        {"a\rb\nc", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtensions::SplitLines(c.text), c.pieces) << c.text;
    }
}

TEST(StringExtensions, NullOrWhiteSpaceAndEmpty) {
    EXPECT_TRUE(StringExtensions::IsNullOrWhiteSpace(std::optional<std::string>()));
    // The no-break space takes two bytes in UTF-8, so the check has to decode characters; testing
    // byte by byte would miss it.
    EXPECT_TRUE(StringExtensions::IsNullOrWhiteSpace(" \t\xC2\xA0"));  // U+00A0
    EXPECT_FALSE(StringExtensions::IsNullOrWhiteSpace(" x"));
    EXPECT_TRUE(StringExtensions::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(StringExtensions::IsNullOrEmpty(" "));
}

TEST(RandomExtensions, NextBooleanAtHalfIsTrue) {
    ScriptedRandom random;
    // Exactly one half belongs to the true side, so the test is "at least 0.5" and not "above
    // 0.5".
    random.fraction = 0.5;
    EXPECT_TRUE(RandomExtensions::NextBoolean(random));
    random.fraction = 0.4999;
    EXPECT_FALSE(RandomExtensions::NextBoolean(random));
}

TEST(ObjectExtensions, WithModifiesSharedObjectsButReturnsValuesAsGiven) {
    auto shared = std::make_shared<int>(1);
    EXPECT_EQ(*ObjectExtensions::With(shared, [](auto& p) { *p = 5; }), 5);
    struct Value {
        int n = 1;
    };
    // The callback changed an object other than the one returned, so n stays 1. With a shared
    // pointer both refer to the same int, which is why the change to 5 shows above.
    EXPECT_EQ(ObjectExtensions::With(Value{}, [](Value& v) { v.n = 9; }).n, 1);
}
