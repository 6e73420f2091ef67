/*
 * Checks how a dictionary, a table and small value wrappers reach their saved form and come back,
 * and how the JSON serializer treats its input. The dictionary exists in two forms: key and value
 * lists that are saved, and a map that lookups read. OnAfterDeserialize builds the map from the
 * lists and OnBeforeSerialize brings the lists up to date, so the tests compare both sides after a
 * change. The table uses the same two calls with one flat list of cells.
 */
#include <gtest/gtest.h>

#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Mirel/GenericDictionary.hpp"
#include "Mirel/TableMatrix.hpp"
#include "Vesk/Shared/EngineCommon/Json/EngineJsonSerializer.hpp"
#include "Vesk/Shared/EngineCommon/SerializableDateTime.hpp"
#include "Vesk/Shared/EngineCommon/SerializableNullable.hpp"
#include "Vesk/Shared/EngineCommon/SerializablePair.hpp"

namespace TestKinds {
enum class Piece { A, B, C };
}
RUNTIME_ENUM_NAMES(TestKinds::Piece, {TestKinds::Piece::A, "A"}, {TestKinds::Piece::B, "B"}, {TestKinds::Piece::C, "C"});

using TestKinds::Piece;
using Dictionary = Mirel::GenericDictionary<Piece, int>;

namespace {

// Fills the two lists directly, as a loader would, so repeated keys and lists of unequal length
// get in without the duplicate check that Add makes.
Dictionary Loaded(const std::vector<Piece>& keys, const std::vector<int>& values) {
    Dictionary dictionary;
    for (const Piece key : keys) {
        dictionary.keys.push_back({key});
    }
    for (const int value : values) {
        dictionary.values.push_back({value});
    }
    dictionary.OnAfterDeserialize();
    return dictionary;
}

std::vector<Piece> SavedKeys(const Dictionary& d) {
    std::vector<Piece> keys;
    for (const auto& k : d.keys) {
        keys.push_back(k.value);
    }
    return keys;
}

std::vector<int> SavedValues(const Dictionary& d) {
    std::vector<int> values;
    for (const auto& v : d.values) {
        values.push_back(v.value);
    }
    return values;
}

}  // namespace

TEST(GenericDictionary, LoadingTheSavedLists) {
    struct Case {
        std::vector<Piece> keys;
        std::vector<int> values;
        std::vector<std::pair<Piece, int>> expected;
        std::size_t savedValues;
    };
    // In the first row the third key repeats A, so its 3 stays in the list but no lookup returns
    // it. In the second row one value serves three keys, so the value list grows from 1 to 3
    // entries with zeros.
    const Case cases[] = {
        {{Piece::A, Piece::B, Piece::A}, {1, 2, 3}, {{Piece::A, 1}, {Piece::B, 2}}, 3},  // first key wins
        {{Piece::A, Piece::B, Piece::C}, {1}, {{Piece::A, 1}, {Piece::B, 0}, {Piece::C, 0}}, 3},  // padded
        {{Piece::A}, {1, 2}, {{Piece::A, 1}}, 2},  // extra value kept unused
    };
    for (const Case& c : cases) {
        const Dictionary d = Loaded(c.keys, c.values);
        EXPECT_EQ(d.Count(), static_cast<int>(c.expected.size()));
        for (const auto& [key, value] : c.expected) {
            EXPECT_EQ(d.Item(key), value);
        }
        EXPECT_EQ(d.keys.size(), c.keys.size());
        EXPECT_EQ(d.values.size(), c.savedValues);
    }
}

TEST(GenericDictionary, AddReachesTheListsAtTheNextSaveOnce) {
    Dictionary d = Loaded({Piece::A, Piece::B}, {1, 2});
    d.Add(Piece::C, 3);
    EXPECT_EQ(SavedKeys(d).size(), 2u);
    d.OnBeforeSerialize();
    EXPECT_EQ(SavedKeys(d), (std::vector<Piece>{Piece::A, Piece::B, Piece::C}));
    EXPECT_EQ(SavedValues(d), (std::vector<int>{1, 2, 3}));
    // A second save with nothing new must not append C again.
    d.OnBeforeSerialize();
    EXPECT_EQ(SavedKeys(d).size(), 3u);
    EXPECT_THROW(d.Add(Piece::C, 4), Runtime::DuplicateKeyException);
    EXPECT_EQ(d.Item(Piece::C), 3);
}

TEST(GenericDictionary, ItemWriteRebuildsTheListsFromTheMap) {
    Dictionary d = Loaded({Piece::A, Piece::B, Piece::A}, {1, 2, 3});
    d.SetItem(Piece::A, 9);
    EXPECT_EQ(d.keys.size(), 2u);
    ASSERT_EQ(d.values.size(), 2u);
    // The order after a rebuild is left open, so the check looks up the key at each index and
    // compares it with the value there: A must give 9 and B must give 2.
    for (std::size_t i = 0; i < d.keys.size(); ++i) {
        EXPECT_EQ(d.Item(d.keys[i].value), d.values[i].value);
    }
}

TEST(GenericDictionary, RemoveTakesTheLastSavedOccurrence) {
    Dictionary d = Loaded({Piece::A, Piece::B, Piece::A}, {1, 2, 3});
    EXPECT_TRUE(d.Remove(Piece::A));
    // The A at index 2 goes together with its value 3, so the A and 1 at index 0 stay in the
    // lists.
    EXPECT_EQ(SavedKeys(d), (std::vector<Piece>{Piece::A, Piece::B}));
    EXPECT_EQ(SavedValues(d), (std::vector<int>{1, 2}));
    // The map has lost A even though the key list still names it, so a second Remove finds
    // nothing.
    EXPECT_FALSE(d.Remove(Piece::A));

    Dictionary added;
    added.Add(Piece::C, 3);
    EXPECT_TRUE(added.Remove(Piece::C));
    EXPECT_TRUE(added.keys.empty());

    Dictionary pairs = Loaded({Piece::A}, {1});
    // Removing a pair needs the value to match too: A is stored with 1, so A with 2 is refused and
    // the entry stays.
    EXPECT_FALSE(pairs.Remove({Piece::A, 2}));
    EXPECT_TRUE(pairs.Contains({Piece::A, 1}));
    EXPECT_TRUE(pairs.Remove({Piece::A, 1}));
}

TEST(GenericDictionary, LookupsAndErrors) {
    Dictionary d = Loaded({Piece::A}, {1});
    // Starting at -1 shows that a failed lookup overwrites the output with 0.
    int value = -1;
    EXPECT_FALSE(d.TryGetValue(Piece::B, value));
    EXPECT_EQ(value, 0);
    EXPECT_THROW(d.Item(Piece::B), Runtime::KeyNotFoundException);

    std::vector<Dictionary::Pair> exact(1);
    d.CopyTo(&exact, 0);
    EXPECT_EQ(exact[0], Dictionary::Pair(Piece::A, 1));

    struct Case {
        std::vector<Dictionary::Pair>* array;
        int index;
        const char* text;
    };
    std::vector<Dictionary::Pair> shortArray(1);
    const Case cases[] = {
        {nullptr, 0, "The array cannot be null."},
        {&shortArray, -1, "The starting array index cannot be negative."},
        {&shortArray, 1, "The destination array has fewer elements than the collection."},
    };
    for (const Case& c : cases) {
        try {
            d.CopyTo(c.array, c.index);
            ADD_FAILURE() << c.text;
        } catch (const Runtime::ArgumentException& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(GenericDictionary, ReadsAndWritesTheSavedJsonForm) {
    // The key 1 is the numeric form of B. The second A loses to the first, so A gives 10 rather
    // than 30, yet the key list keeps three entries.
    const auto json = nlohmann::json::parse(
        R"({"keys":[{"value":"A"},{"value":1},{"value":"A"}],"values":[{"value":10},{"value":20},{"value":30}]})");
    const auto d = json.get<Dictionary>();
    EXPECT_EQ(d.Item(Piece::A), 10);
    EXPECT_EQ(d.Item(Piece::B), 20);
    EXPECT_EQ(d.keys.size(), 3u);

    Dictionary fresh;
    fresh.Add(Piece::C, 5);
    // The test makes no OnBeforeSerialize call, so the conversion itself has to bring the added
    // entry into the lists.
    const nlohmann::json written = fresh;
    EXPECT_EQ(written, nlohmann::json::parse(R"({"keys":[{"value":"C"}],"values":[{"value":5}]})"));
    EXPECT_EQ(written.get<Dictionary>().Item(Piece::C), 5);
}

TEST(TableMatrix, SavesRowMajorAndLoadsBack) {
    // The first index is the row and the second the column. With 3 columns, cell (1, 2) is saved
    // at 1 * 3 + 2 = 5, which holds 12.
    Mirel::TableMatrix<int> table({{0, 1, 2}, {10, 11, 12}});
    table.OnBeforeSerialize();
    ASSERT_TRUE(table.list.has_value());
    EXPECT_EQ(*table.list, (std::vector<int>{0, 1, 2, 10, 11, 12}));
    EXPECT_EQ(table.size.x, 2);
    EXPECT_EQ(table.size.y, 3);

    table.list->push_back(99);  // extra cells are ignored
    table.OnAfterDeserialize();
    EXPECT_FALSE(table.list.has_value());
    EXPECT_EQ(table.GetValue(1, 2), 12);
    EXPECT_EQ(std::vector<int>(table.begin(), table.end()), (std::vector<int>{0, 1, 2, 10, 11, 12}));

    EXPECT_THROW(table.SetValue(2, 0, 1), Runtime::IndexOutOfRangeException);
    // The table needs six cells. Two are refused rather than padded with zeros as the dictionary
    // does.
    table.list = std::vector<int>{1, 2};
    EXPECT_THROW(table.OnAfterDeserialize(), Runtime::ArgumentOutOfRangeException);
}

TEST(SerializableValues, NullablePairAndDateTime) {
    using namespace Vesk::Shared::EngineCommon;
    SerializableNullable<int> nullable(std::optional<int>(4));
    // Clearing resets the stored value as well as the flag, so the old 4 does not linger in the
    // saved fields.
    nullable.SetValue(std::nullopt);
    EXPECT_FALSE(nullable.Value().has_value());
    EXPECT_FALSE(nullable.hasValue);
    EXPECT_EQ(nullable.value, 0);

    const SerializablePair<std::string, int> pair("a", 1);
    EXPECT_EQ(pair.Key(), "a");

    const Runtime::DateTime date(2024, 5, 17, Runtime::DateTimeKind::Utc);
    const SerializableDateTime saved(date);
    EXPECT_EQ(saved.Value().Ticks(), date.Ticks());
    EXPECT_EQ(saved.Value().Kind(), Runtime::DateTimeKind::Unspecified);
    EXPECT_FALSE(SerializableDateTime::ToOptional(nullptr).has_value());
    SerializableDateTime broken;
    // The field takes the value unchecked; the range check comes when Value builds the date.
    broken.ticks = -1;
    EXPECT_THROW(broken.Value(), Runtime::ArgumentOutOfRangeException);
}

namespace {
struct Settings {
    int volume = 0;
    std::string name;
};
// ordered_json keeps insertion order, which lets the tests below compare exact text with volume
// ahead of name.
void to_json(nlohmann::ordered_json& j, const Settings& s) { j = {{"volume", s.volume}, {"name", s.name}}; }
// Assigns just the fields present in the text. A missing one keeps what the object had, which is
// why name survives DeserializeInto below.
void from_json(const nlohmann::ordered_json& j, Settings& s) {
    if (j.contains("volume")) s.volume = j.at("volume").get<int>();
    if (j.contains("name")) s.name = j.at("name").get<std::string>();
}
}  // namespace

TEST(EngineJsonSerializer, SerializesDeserializesAndFillsObjects) {
    const Vesk::Shared::EngineCommon::Json::EngineJsonSerializer compact(false);
    EXPECT_EQ(compact.Serialize(Settings{3, "x"}), R"({"volume":3,"name":"x"})");
    EXPECT_EQ(compact.Deserialize<Settings>(R"({"volume":4,"name":"y"})").volume, 4);

    const Vesk::Shared::EngineCommon::Json::EngineJsonSerializer pretty;
    EXPECT_EQ(pretty.Serialize(Settings{1, "a"}), "{\n    \"volume\": 1,\n    \"name\": \"a\"\n}");

    Settings existing{7, "keep"};
    EXPECT_EQ(&compact.DeserializeInto(R"({"volume":8})", &existing), &existing);
    EXPECT_EQ(existing.volume, 8);
    EXPECT_EQ(existing.name, "keep");
    try {
        compact.DeserializeInto<Settings>("{}", nullptr);
        ADD_FAILURE();
    } catch (const Runtime::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "existingObject");
    }
}

// Outside text is checked before parsing: a document deep enough to overflow the stack
// when written back, and a NUL-padded one whose part before the NUL is valid, are refused.
TEST(EngineJsonSerializer, RefusesDeepNestingAndNulBytesBeforeParsing) {
    const Vesk::Shared::EngineCommon::Json::EngineJsonSerializer serializer(false);
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_THROW(serializer.Deserialize(deep), Runtime::FormatException);
    // The length is passed because a plain literal would end at the first NUL: 12 bytes of valid
    // JSON, 2 NULs and 8 more bytes make 22.
    const std::string padded("{\"volume\":1}\0\0garbage{", 22);
    EXPECT_THROW(serializer.Deserialize(padded), Runtime::FormatException);
    // Moderate nesting must still load: 64 levels pass, and the outermost array holds one element.
    EXPECT_EQ(serializer.Deserialize(std::string(64, '[') + std::string(64, ']')).size(), 1u);
}
