/*
 * Checks attribute values, dropdown lists, path parsing, type matching and the console's level
 * filter. Most of it builds values in place and compares what the helpers return, with tables of
 * cases where one rule has many inputs. The console tests differ: they go through the engine's
 * global log and a global level, so they have a fixture that puts both back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <Engine/Debug.hpp>
#include <Engine/EngineLoop.hpp>
#include <Runtime/Exceptions.hpp>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Mirel/Attributes/Attributes.hpp"
#include "Mirel/MirelConsole.hpp"
#include "Mirel/Utils/RuntimeUtils.hpp"
#include "Mirel/ValueDropdownList.hpp"

using namespace Mirel;
using namespace Mirel::Utils;

namespace {

// The attribute is held through its base type, so one table can mix different attribute classes.
struct OrderCase {
    std::shared_ptr<PropertyAttribute> attribute;
    std::int32_t order;
};

class DrawOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(DrawOrder, FollowsTheBandAndDrawOrder) { EXPECT_EQ(GetParam().attribute->order, GetParam().order); }

// Most orders count down from INT_MAX, so ReadOnlyAttribute has 2147483647 - 2010 = 2147481637.
// The validator's attribute is outside that scheme and stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Attributes, DrawOrder,
    ::testing::Values(OrderCase{std::make_shared<EnumButtonsAttribute>(), INT_MAX - 6000},
                      OrderCase{std::make_shared<PagingAttribute>(), INT_MAX - 1000},
                      OrderCase{std::make_shared<PreviewFieldAttribute>(), INT_MAX - 4011},
                      OrderCase{std::make_shared<ReadOnlyAttribute>(), INT_MAX - 2010},
                      OrderCase{std::make_shared<GUIColorAttribute>(1.0f, 0.5f, 0.0f), INT_MAX - 4002},
                      OrderCase{std::make_shared<OnValueChangedAttribute>("Changed"), INT_MAX - 5000},
                      OrderCase{std::make_shared<ProjectValidator::RequiredAttribute>(), 0}));

TEST(SegmentedValueAttribute, SplitsNamesAtEveryCommaKeepingEmptyParts) {
    // Two commas give three names, and the middle one stays as an empty text, so each name keeps
    // its position.
    const SegmentedValueAttribute three(3, "Low,,High");
    EXPECT_EQ(three.Segments, 3);
    EXPECT_TRUE(three.SegmentsSet);
    EXPECT_THAT(three.SegmentNames, ::testing::ElementsAre("Low", "", "High"));
    EXPECT_TRUE(three.SegmentNamesSet);
    // Zero segments count as not set. An empty text gives an empty list, not a list with one empty
    // name.
    const SegmentedValueAttribute none(0, "");
    EXPECT_FALSE(none.SegmentsSet);
    EXPECT_TRUE(none.SegmentNames.empty());
    EXPECT_FALSE(none.SegmentNamesSet);
    // Without arguments the count is -1, which differs from a given 0.
    EXPECT_EQ(SegmentedValueAttribute().Segments, -1);
}

// A group made from a name alone has neither colour nor alignment. Giving red, green and blue
// marks the colour as set and uses them for the background with an alpha of 0.2.
TEST(GroupAttribute, AColourGivesTheBackgroundAFifthOfOpacity) {
    const GroupAttribute plain("Stats");
    EXPECT_FALSE(plain.ColorSet);
    EXPECT_FALSE(plain.Align.has_value());
    const GroupAttribute coloured("Stats", 1, 0, 0, FlexDirection::Row);
    EXPECT_TRUE(coloured.ColorSet);
    EXPECT_EQ(coloured.BackgroundColor, (Rgba{1, 0, 0, 0.2f}));
    EXPECT_EQ(coloured.Align, FlexDirection::Row);
}

TEST(ValueDropdownList, SkipsNoneAndFindsByTheElementsEquality) {
    // The second value is empty and gets no element, so four values make three elements and "red"
    // moves up to index 1.
    const ValueDropdownList list = ValueDropdownList::CreateFrom({DropdownValue(std::int64_t{3}), DropdownValue(),
                                                                  DropdownValue(std::string("red")), DropdownValue(2.5)});
    ASSERT_EQ(list.size(), 3U);
    EXPECT_EQ(list[0].DisplayName(), "3");
    EXPECT_EQ(list[2].DisplayName(), "2.5");
    EXPECT_EQ(list.FindElementIndex(std::string("red")), 1);
    // A value that is not in the list gives -1.
    EXPECT_EQ(list.FindElementIndex(std::int64_t{4}), -1);
    EXPECT_EQ(list.FindElementIndex(2.5), 2);
    // Two elements are equal only if value and name both match: 1 named "a" is not 1 named "b".
    EXPECT_EQ(ValueDropdownElement(std::int64_t{1}, "a"), ValueDropdownElement(std::int64_t{1}, "a"));
    EXPECT_NE(ValueDropdownElement(std::int64_t{1}, "a"), ValueDropdownElement(std::int64_t{1}, "b"));
}

// One row: a property path and the array index expected from it, -1 where the path has none.
struct IndexCase {
    std::string path;
    std::int32_t index;
};

class ArrayIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ArrayIndex, IsReadFromTheLastBracketPair) {
    EXPECT_EQ(SerializedPropertyRuntimeUtils::GetArrayIndex(GetParam().path), GetParam().index);
}

// In the nested path the inner [5] wins over the outer [2]. Text after the last bracket pair, as
// in [3].name, does not matter.
INSTANTIATE_TEST_SUITE_P(Paths, ArrayIndex,
                         ::testing::Values(IndexCase{"items.Array.data[12]", 12}, IndexCase{"items.value", -1},
                                           IndexCase{"outer.Array.data[2].inner.Array.data[5]", 5},
                                           IndexCase{"items.Array.data[3].name", 3}));

TEST(ArrayIndex, FromTheParentReadsTheFirstPairAfterIt) {
    // The same nested path gives 2 here, because the search starts right behind "outer" and takes
    // the first pair it meets.
    EXPECT_EQ(SerializedPropertyRuntimeUtils::GetArrayIndexFromParent("outer.Array.data[2].inner.Array.data[5]", "outer"),
              2);
    EXPECT_EQ(SerializedPropertyRuntimeUtils::GetArrayIndexFromParent("outer.value", "outer"), -1);
    // Brackets without a number throw; -1 is kept for paths that have no index.
    EXPECT_THROW(SerializedPropertyRuntimeUtils::GetArrayIndex("items.Array.data[x]"), Runtime::FormatException);
}

TEST(MethodInfoExtensions, ANullTypeMatchesAnyParameter) {
    // A method that returns nothing and takes an int and a string; the calls below match against
    // it.
    const MethodInfo method{"OnPick", &typeid(void), {&typeid(int), &typeid(std::string)}};
    EXPECT_TRUE(MethodInfoExtensions::HasParameters(method, {nullptr, &typeid(std::string)}));
    EXPECT_FALSE(MethodInfoExtensions::HasParameters(method, {nullptr, &typeid(int)}));
    // A null type stands for one parameter of any type, not for any number of them, so one entry
    // does not match two parameters.
    EXPECT_FALSE(MethodInfoExtensions::HasParameters(method, {nullptr}));
    EXPECT_TRUE(MethodInfoExtensions::HasSignature(method, &typeid(void), {&typeid(int), nullptr}));
    EXPECT_FALSE(MethodInfoExtensions::HasSignature(method, &typeid(int), {&typeid(int), nullptr}));
    // A null return type matches any return type, so this call checks only the number of
    // parameters.
    EXPECT_TRUE(MethodInfoExtensions::HasSignature(method, nullptr, {nullptr, nullptr}));
}

// A vector gives string and a map gives float, its value type and not its string key. A type that
// is no container is returned as it is.
TEST(FieldInfoExtensions, ListsGiveTheirElementAndDictionariesTheirValue) {
    const FieldInfo list{"names", FieldType::Of<std::vector<std::string>>(), {}};
    const FieldInfo map{"scores", FieldType::Of<std::map<std::string, float>>(), {}};
    const FieldInfo plain{"speed", FieldType::Of<double>(),
                          {std::make_shared<TooltipAttribute>("Metres per second"), std::make_shared<ReadOnlyAttribute>()}};
    EXPECT_EQ(FieldInfoExtensions::GetFieldType(list), typeid(std::string));
    EXPECT_EQ(FieldInfoExtensions::GetFieldType(map), typeid(float));
    EXPECT_EQ(FieldInfoExtensions::GetFieldType(plain), typeid(double));
    EXPECT_EQ(FieldInfoExtensions::GetTooltip(plain), "Metres per second");
    // A field without a tooltip gives an empty text.
    EXPECT_EQ(FieldInfoExtensions::GetTooltip(list), "");
    std::shared_ptr<const ReadOnlyAttribute> readOnly;
    EXPECT_TRUE(FieldInfoExtensions::TryGetAttribute(plain, readOnly));
    EXPECT_NE(readOnly, nullptr);
    // readOnly still holds the attribute found above; a failed search sets it back to null, so no
    // old result is left behind.
    EXPECT_FALSE(FieldInfoExtensions::TryGetAttribute(list, readOnly));
    EXPECT_EQ(readOnly, nullptr);
}

class MirelConsoleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceived.Add(handler_);
    }
    // The handler captures this fixture, so it is removed before the fixture is gone. The level is
    // global and is set back to Info, or the Nothing of one test would silence the next.
    void TearDown() override {
        Engine::Debug::logMessageReceived.Remove(handler_);
        MirelConsole::SetLogLevel(LogLevel::Info);
        Engine::Reset();
    }
    // Writes one line at each level, so the number of recorded lines shows what the level lets
    // through.
    void WriteAll() {
        MirelConsole::Log("a");
        MirelConsole::LogWarning("b");
        MirelConsole::LogError("c");
    }

    std::vector<std::string> lines_;
    // A member, so SetUp and TearDown pass the same handler to Add and Remove. It puts the type's
    // name before the text, which makes "Log [Mirel]: a" of a plain message.
    Engine::Debug::MessageHandler handler_ = [this](const std::string& condition, const std::string&, Engine::LogType type) {
        lines_.push_back(std::string(Engine::LogTypeName(type)) + " " + condition);
    };
};

TEST_F(MirelConsoleTest, WritesWhatItsLevelLetsThrough) {
    WriteAll();
    EXPECT_THAT(lines_, ::testing::ElementsAre("Log [Mirel]: a", "Warning <color=yellow>[Mirel]: b</color>",
                                               "Error <color=red>[Mirel]: c</color>"));
    lines_.clear();
    // Warning drops the plain message and keeps the other two; Nothing, further down, drops errors
    // as well.
    MirelConsole::SetLogLevel(LogLevel::Warning);
    WriteAll();
    EXPECT_EQ(lines_.size(), 2U);
    lines_.clear();
    MirelConsole::SetLogLevel(LogLevel::Nothing);
    WriteAll();
    EXPECT_TRUE(lines_.empty());
}

}  // namespace
