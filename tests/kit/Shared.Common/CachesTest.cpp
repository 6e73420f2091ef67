/*
 * Checks structures that remember values: a bounded dictionary ordered by last use, caches that
 * compute an absent value with a given function, process-wide caches of texts and types, and list
 * views that convert on read. The dictionary tests compare its contents in order of use, because
 * that order decides which key is dropped. The cache tests count the calls of the function to tell
 * a stored value from a computed one. For the process-wide caches, equal addresses show that two
 * lookups share one entry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Vesk/Shared/Common/DataStructures/Cache.hpp"
#include "Vesk/Shared/Common/DataStructures/CharToStringCache.hpp"
#include "Vesk/Shared/Common/DataStructures/ComparisonComparer.hpp"
#include "Vesk/Shared/Common/DataStructures/EnumCache.hpp"
#include "Vesk/Shared/Common/DataStructures/LRUCache.hpp"
#include "Vesk/Shared/Common/DataStructures/LRUDictionary.hpp"
#include "Vesk/Shared/Common/DataStructures/LongToStringCache.hpp"
#include "Vesk/Shared/Common/DataStructures/OrderStringCache.hpp"
#include "Vesk/Shared/Common/DataStructures/ReadOnlyListConverter.hpp"
#include "Vesk/Shared/Common/DataStructures/ReflectionTypeCache.hpp"

using namespace Vesk::Shared::Common;
using ::testing::ElementsAre;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

namespace CacheSample {
// Also has the same value as Alpha, which gives the tests a value with two names.
enum class Letter { Zed = 0, Alpha = 1, Also = 1 };
// The virtual destructor makes the type polymorphic. Without that, the run-time type could not be
// found through a Basket reference.
struct Basket {
    virtual ~Basket() = default;
};
struct WickerBasket : Basket {};
}  // namespace CacheSample

RUNTIME_ENUM_NAMES(CacheSample::Letter, {CacheSample::Letter::Zed, "Zed"}, {CacheSample::Letter::Alpha, "Alpha"},
                   {CacheSample::Letter::Also, "Also"});

namespace {

using Lru = LRUDictionary<std::string, int>;

// The pairs in enumeration order, most recently used first.
std::vector<std::pair<std::string, int>> Pairs(const Lru& lru) {
    std::vector<std::pair<std::string, int>> pairs;
    for (const auto& [key, value] : lru) {
        pairs.emplace_back(key, value);
    }
    return pairs;
}

}  // namespace

TEST(LRUDictionaryTest, DropsTheLeastRecentlyUsedKeyWhenANewKeyArrivesAtTheBound) {
    Lru lru(2);
    lru.Add("a", 1);
    lru.Add("b", 2);
    // This read moves "a" ahead of "b". Without it "a" would be the least recently used key and
    // would be dropped when "c" arrives.
    EXPECT_EQ(lru.Item("a"), 1);
    lru.Add("c", 3);

    EXPECT_FALSE(lru.ContainsKey("b"));
    EXPECT_EQ(lru.Count(), 2);
    EXPECT_THAT(Pairs(lru), ElementsAre(Pair("c", 3), Pair("a", 1)));
    EXPECT_THAT(lru.Values(), ElementsAre(3, 1));
    // Keys are compared without regard to order, unlike Values, which follow the order of use.
    EXPECT_THAT(lru.Keys(), UnorderedElementsAre("a", "c"));
}

TEST(LRUDictionaryTest, AddOfAPresentKeyAtTheBoundReplacesItsValueAndMakesItMostRecent) {
    Lru lru(2);
    lru.Add("a", 1);
    lru.Add("b", 2);
    // The dictionary is full, but writing a present key needs no extra room. So "b" stays,
    // although it is now the least recently used.
    lru.SetItem("a", 10);

    EXPECT_EQ(lru.Count(), 2);
    EXPECT_THAT(Pairs(lru), ElementsAre(Pair("a", 10), Pair("b", 2)));
}

TEST(LRUDictionaryTest, OnlyReadsThatFindTheKeyMarkItAsUsed) {
    Lru lru(3);
    lru.Add("a", 1);
    lru.Add("b", 2);
    lru.Add("c", 3);

    EXPECT_TRUE(lru.ContainsKey("a"));
    EXPECT_TRUE(lru.Contains({"a", 99}));  // the value is not compared
    // Neither lookup moved "a": the order is still that of the insertions, newest first.
    EXPECT_THAT(lru.Values(), ElementsAre(3, 2, 1));

    int value = -1;
    EXPECT_TRUE(lru.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
    EXPECT_THAT(lru.Values(), ElementsAre(1, 3, 2));
    EXPECT_FALSE(lru.TryGetValue("zz", value));
    // A miss resets the output to 0, so the 1 of the earlier read does not survive. The order of
    // use stays as it was.
    EXPECT_EQ(value, 0);
    EXPECT_THAT(lru.Values(), ElementsAre(1, 3, 2));
}

TEST(LRUDictionaryTest, RemoveOfAPairIgnoresItsValue) {
    Lru lru(3);
    lru.Add("a", 1);
    lru.Add("b", 2);
    EXPECT_TRUE(lru.Remove(std::pair<std::string, int>("a", 42)));
    EXPECT_FALSE(lru.Remove("a"));
    EXPECT_THAT(Pairs(lru), ElementsAre(Pair("b", 2)));
}

TEST(LRUDictionaryTest, ValuesIsACopy) {
    Lru lru(3);
    lru.Add("a", 1);
    const std::vector<int> values = lru.Values();
    lru.Add("b", 2);
    lru.Clear();
    EXPECT_THAT(values, ElementsAre(1));
    EXPECT_EQ(lru.Count(), 0);
}

TEST(LRUDictionaryTest, ReadingAnAbsentKeyNamesIt) {
    LRUDictionary<int, int> lru(2);
    try {
        lru.Item(7);
        FAIL() << "expected KeyNotFoundException";
    } catch (const Runtime::KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "Key not found: 7");
    }
}

TEST(LRUDictionaryTest, RefusesABoundThatLeavesNoRoom) {
    EXPECT_THROW(Lru(0), Runtime::ArgumentException);
    EXPECT_THROW(Lru(-3), Runtime::ArgumentException);
}

TEST(LRUDictionaryTest, CopyToIsNotOffered) {
    Lru lru(1);
    std::vector<std::pair<std::string, int>> array;
    EXPECT_THROW(lru.CopyTo(array, 0), Runtime::NotImplementedException);
}

// Each change of the order of use during an enumeration fails the enumeration's next
// step, reads included, instead of walking a reordered list.
class LRUDictionaryModifiedDuringEnumerationTest : public ::testing::TestWithParam<std::pair<const char*, void (*)(Lru&)>> {};

TEST_P(LRUDictionaryModifiedDuringEnumerationTest, FailsTheNextStep) {
    // A bound of 4 leaves room for the "d" of the Add case, so that case changes the dictionary
    // without dropping a key.
    Lru lru(4);
    lru.Add("a", 1);
    lru.Add("b", 2);
    lru.Add("c", 3);
    auto step = lru.begin();
    ++step;  // at "b"
    // The change itself succeeds, and the failure comes at the next step. In the Remove case the
    // entry that goes is the very one the iterator stands on.
    GetParam().second(lru);
    EXPECT_THROW(++step, Runtime::InvalidOperationException);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LRUDictionaryModifiedDuringEnumerationTest,
    ::testing::Values(std::pair<const char*, void (*)(Lru&)>{"ItemRead", [](Lru& lru) { lru.Item("a"); }},
                      std::pair<const char*, void (*)(Lru&)>{"TryGetValue",
                                                             [](Lru& lru) {
                                                                 int value = 0;
                                                                 // "c" was added last and is already the most
                                                                 // recently used, so the read leaves the sequence as
                                                                 // it was and still counts as a modification.
                                                                 lru.TryGetValue("c", value);
                                                             }},
                      std::pair<const char*, void (*)(Lru&)>{"Add", [](Lru& lru) { lru.Add("d", 4); }},
                      std::pair<const char*, void (*)(Lru&)>{"Remove", [](Lru& lru) { lru.Remove("b"); }}),
    [](const auto& info) { return std::string(info.param.first); });

TEST(LRUDictionaryTest, ContainsKeyDuringAnEnumerationIsNoModification) {
    Lru lru(3);
    lru.Add("a", 1);
    lru.Add("b", 2);
    std::vector<std::string> seen;
    for (const auto& [key, value] : lru) {
        // "a" is the last key in the order. If this check marked it as used, the next step of the
        // loop would throw.
        EXPECT_TRUE(lru.ContainsKey("a"));
        seen.push_back(key);
    }
    EXPECT_THAT(seen, ElementsAre("b", "a"));
}

TEST(CacheTest, IndexerComputesAndStoresTryGetValueAndContainsKeyDoNot) {
    int calls = 0;
    Cache<int, std::string> cache([&calls](const int key) {
        ++calls;
        return std::to_string(key * 2);
    });

    std::string value;
    EXPECT_FALSE(cache.TryGetValue(4, value));
    EXPECT_FALSE(cache.ContainsKey(4));
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(cache[4], "8");
    EXPECT_EQ(cache.Get(4), "8");
    // The indexer computed the value and Get found it stored, so both share one call. The two
    // lookups before them did not call the function.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cache.TryGetValue(4, value));
    EXPECT_EQ(value, "8");
}

TEST(CacheTest, ANoneResultIsStoredAndNotRecomputed) {
    int calls = 0;
    Cache<std::string, std::shared_ptr<int>> cache([&calls](const std::string&) {
        ++calls;
        return std::shared_ptr<int>();
    });
    EXPECT_EQ(cache.Get("missing"), nullptr);
    // The stored null pointer counts as a hit, because the cache goes by the presence of the key
    // and not by the value.
    EXPECT_EQ(cache.Get("missing"), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cache.Count(), 1);
}

TEST(CacheTest, AFailingFunctionStoresNothing) {
    Cache<int, int> cache([](const int) -> int { throw Runtime::FormatException("bad"); });
    EXPECT_THROW(cache.Get(1), Runtime::FormatException);
    // The exception passes to the caller and leaves no entry behind for the key.
    EXPECT_EQ(cache.Count(), 0);
}

TEST(LRUCacheTest, ComputedValuesPushOutTheLeastRecentlyUsed) {
    int calls = 0;
    LRUCache<int, int> cache(2, [&calls](const int key) {
        ++calls;
        return key * 10;
    });
    cache.Get(1);
    cache.Get(2);
    cache.Get(1);  // 1 is now the most recently used
    cache.Get(3);  // drops 2

    EXPECT_TRUE(cache.ContainsKey(1));
    EXPECT_FALSE(cache.ContainsKey(2));
    // The key was dropped, so its value is computed again. The calls are for 1, 2, 3 and 2, which
    // makes 4; the second Get of 1 was a hit.
    EXPECT_EQ(cache.Get(2), 20);
    EXPECT_EQ(calls, 4);
}

TEST(ProcessCachesTest, OrderTextsAreSharedAcrossWidths) {
    const std::string& narrow = OrderStringCache::ToOrderString(std::int32_t{3});
    const std::string& wide = OrderStringCache::ToOrderString(std::int64_t{3});
    // Both integer widths lead to the same stored string, not just to equal texts.
    EXPECT_EQ(&narrow, &wide);
    EXPECT_EQ(narrow, "3.");
}

TEST(ProcessCachesTest, NumberAndCharacterTexts) {
    EXPECT_EQ(LongToStringCache::ToStringCached(std::int64_t{-5}), "-5");
    EXPECT_EQ(&LongToStringCache::ToStringCached(std::int32_t{-5}), &LongToStringCache::ToStringCached(std::int64_t{-5}));
    EXPECT_EQ(CharToStringCache::ToStringCached(U'x'), "x");
    EXPECT_EQ(CharToStringCache::ToStringCached(U'\u00e9'), "\u00e9");
    EXPECT_EQ(&CharToStringCache::ToStringCached(U'x'), &CharToStringCache::ToStringCached(U'x'));
}

TEST(ProcessCachesTest, EnumNamesAreSortedAsTextsAndValuesByValue) {
    using CacheSample::Letter;
    EXPECT_THAT(EnumCache::GetNames<Letter>(), ElementsAre("Alpha", "Also", "Zed"));
    // Sorting by value puts Zed (0) first, while sorting by name puts it last. The shared value 1
    // is listed twice, once for each declared name.
    EXPECT_THAT(EnumCache::GetValues<Letter>(), ElementsAre(Letter::Zed, Letter::Alpha, Letter::Also));
    // A value declared twice takes its first name.
    EXPECT_EQ(EnumCache::ToStringCached(Letter::Also), "Alpha");
    EXPECT_EQ(&EnumCache::ToStringCached(Letter::Zed), &EnumCache::ToStringCached(Letter::Zed));
    // 7 is a valid value of the enum's underlying type but has no name, so the lookup throws
    // instead of giving a number as text.
    EXPECT_THROW(EnumCache::ToStringCached(static_cast<Letter>(7)), Runtime::KeyNotFoundException);
}

TEST(ProcessCachesTest, CachedTypeNamesTheRunTimeType) {
    const CacheSample::WickerBasket wicker;
    const CacheSample::Basket& basket = wicker;
    ReflectionTypeCache::GetCachedType<CacheSample::WickerBasket>();
    // The reference is declared as Basket but refers to a WickerBasket. The lookup goes by the
    // object, so it finds the entry that the typed call made.
    CachedType& cached = ReflectionTypeCache::GetCachedType(basket);
    EXPECT_EQ(cached.Name(), "WickerBasket");
    EXPECT_EQ(&cached, &ReflectionTypeCache::GetCachedType<CacheSample::WickerBasket>());
}

TEST(ListConverterTest, ConvertsOnEveryReadWithoutCopying) {
    std::vector<int> source{1, 2};
    int conversions = 0;
    ReadOnlyListConverter<int, std::string> texts(source, [&conversions](const int value) {
        ++conversions;
        return std::to_string(value);
    });
    EXPECT_EQ(texts[1], "2");
    EXPECT_EQ(texts[1], "2");
    // Reading the same index twice converted it twice, so the view keeps no results.
    EXPECT_EQ(conversions, 2);

    // The view reads through to source, so the added element appears in it. For the same reason
    // source must outlive the view.
    source.push_back(3);
    std::vector<std::string> all(texts.begin(), texts.end());
    EXPECT_THAT(all, ElementsAre("1", "2", "3"));
    EXPECT_THROW(texts[3], Runtime::ArgumentOutOfRangeException);
}

TEST(ListConverterTest, LazyConverterAsksForTheListOnEveryRead) {
    std::vector<int> first{1};
    std::vector<int> second{5, 6};
    const std::vector<int>* current = &first;
    // The stated return type matters: without it the lambda would return a copy of the vector.
    // current is captured by reference, so pointing it at another list changes what the next read
    // sees.
    LazyReadOnlyListConverter<int, int> doubled([&current]() -> const std::vector<int>& { return *current; },
                                                [](const int value) { return value * 2; });
    EXPECT_EQ(doubled.Count(), 1);
    current = &second;
    EXPECT_EQ(doubled.Count(), 2);
    // Index 1 is now read from the second list: 6 doubled is 12.
    EXPECT_EQ(doubled[1], 12);
}

TEST(ComparisonComparerTest, UntypedCompareRefusesOtherTypes) {
    const ComparisonComparer<int> comparer([](const int x, const int y) { return x - y; });
    EXPECT_LT(comparer.Compare(1, 2), 0);
    EXPECT_GT(comparer.Compare(std::any(5), std::any(2)), 0);
    // The text "2" is not converted to a number. Both arguments must hold the comparer's own type.
    EXPECT_THROW(comparer.Compare(std::any(5), std::any(std::string("2"))), Runtime::InvalidCastException);
}
