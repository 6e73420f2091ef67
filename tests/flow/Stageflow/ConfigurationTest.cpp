// State configuration: the text converter (also under a German locale), inheritance with
// aliases, typed reads, and the push into a logic's declared properties or registry.
#include <Vesk/Stageflow/CodeGeneration/StateMachineStateConfigRegistry.hpp>
#include <Vesk/Stageflow/Data/Attributes.hpp>
#include <Vesk/Stageflow/Data/StateDescription.hpp>
#include <Vesk/Stageflow/Utility/SimpleStringTypeConverter.hpp>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>

#include "FlowTestSupport.hpp"

using namespace FlowTest;

namespace {

// The fixed 32-bit underlying type matches the numeric text form in the cases below, where "1"
// converts to Active just as "active" does.
enum class Mood : std::int32_t { Idle = 0, Active = 1 };

}  // namespace

RUNTIME_ENUM_NAMES(Mood, {Mood::Idle, "Idle"}, {Mood::Active, "Active"});

namespace {

class ConfigurationTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The enum is looked up later by this exact name, in the converter cases and in Value, so
        // the registration has to happen before a test body runs.
        FlowTypes::RegisterEnum<Mood>("Tests.Mood");
    }

    // A converted value as text for comparison: "none" for none.
    static std::string Shown(const std::any& value) {
        if (!value.has_value()) {
            return "none";
        }
        // The pointer form of any_cast gives null on a mismatch instead of throwing, and it
        // matches the exact type without converting. The prefix therefore proves which type the
        // converter stored: "-12" held as an int64 would show as "int64 -12" and fail a case that
        // expects "int32 -12".
        if (const auto* v = std::any_cast<std::int32_t>(&value)) return "int32 " + std::to_string(*v);
        if (const auto* v = std::any_cast<std::uint16_t>(&value)) return "uint16 " + std::to_string(*v);
        if (const auto* v = std::any_cast<std::int64_t>(&value)) return "int64 " + std::to_string(*v);
        // Runtime::ToString gives the short form the cases expect, "1.5", where std::to_string
        // would give "1.500000".
        if (const auto* v = std::any_cast<float>(&value)) return "float " + Runtime::ToString(*v);
        if (const auto* v = std::any_cast<double>(&value)) return "double " + Runtime::ToString(*v);
        if (const auto* v = std::any_cast<bool>(&value)) return std::string("bool ") + (*v ? "true" : "false");
        // The left side has to be a std::string: a plain literal plus a char would move the
        // pointer by the character's code instead of appending the character.
        if (const auto* v = std::any_cast<char>(&value)) return std::string("char ") + *v;
        if (const auto* v = std::any_cast<std::string>(&value)) return "string " + *v;
        if (const auto* v = std::any_cast<Mood>(&value)) return "Mood " + Runtime::EnumName(*v);
        // A value of a type not listed above stays distinct from "none", so an unexpected type
        // can't pass for a refused text.
        return "other";
    }
};

struct ConvertCase {
    const char* type;
    const char* text;
    const char* expected;
};

// Deriving from the fixture runs its SetUp before each case, which the "Tests.Mood" rows need to
// find their type.
class ConverterTest : public ConfigurationTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConverterTest, ConvertsTextToTheType) {
    const FlowType type = FlowTypes::Find(GetParam().type);
    ASSERT_NE(type, nullptr) << GetParam().type;
    // Comparing text lets one body check both the type and the value for all rows, with "none"
    // standing for a refused conversion.
    EXPECT_EQ(Shown(SimpleStringTypeConverter::Instance().Convert(type, GetParam().text)), GetParam().expected);
}

// Rows sit on the edges of each type: 2147483648 is one more than an int32 holds, "-1" is below an
// unsigned range, and "1.0" is no integer text even though its value is whole. Spaces around
// numbers are dropped, but a string keeps its own. The names are built from the index because a
// test name may hold just letters, digits and underscores, which texts such as "1,5" would break.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConverterTest,
    ::testing::Values(ConvertCase{"float", "1.5", "float 1.5"}, ConvertCase{"double", " 2.25 ", "double 2.25"},
                      ConvertCase{"float", "1,5", "none"}, ConvertCase{"int32", "abc", "none"},
                      ConvertCase{"int32", " -12 ", "int32 -12"}, ConvertCase{"int32", "+7", "int32 7"},
                      ConvertCase{"int32", "2147483648", "none"}, ConvertCase{"uint16", "-1", "none"},
                      ConvertCase{"int64", "1.0", "none"}, ConvertCase{"bool", "TRUE", "bool true"},
                      ConvertCase{"bool", "yes", "none"}, ConvertCase{"char", "ab", "none"},
                      ConvertCase{"char", "x", "char x"}, ConvertCase{"string", " as is ", "string  as is "},
                      ConvertCase{"Tests.Mood", "active", "Mood Active"}, ConvertCase{"Tests.Mood", "1", "Mood Active"},
                      ConvertCase{"Tests.Mood", "sleepy", "none"}),
    [](const ::testing::TestParamInfo<ConvertCase>& info) { return "Case" + std::to_string(info.index); });

// Switches the C locale to German (decimal comma) for one test, compiling the locale into
// a temporary folder when the system has none installed, and the C++ global locale to one
// whose numbers use a decimal comma. (A C++ locale made from the German name would do the
// same, but the C library leaks its search path each time one is made from a LOCPATH
// folder, which LeakSanitizer rightly reports.)
class GermanLocale {
public:
    GermanLocale() {
        // setlocale returns null and changes nothing when the locale isn't installed, which leads
        // to the attempt to compile one.
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (!active_) {
            const std::filesystem::path folder = std::filesystem::temp_directory_path() / "stageflow_locales";
            std::filesystem::create_directories(folder);
            const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() +
                                        "' >/dev/null 2>&1";
            // The command's output is discarded, so its exit status is the one sign of success. On
            // failure active_ stays false and the test is skipped instead of failing.
            if (std::system(command.c_str()) == 0) {
                ::setenv("LOCPATH", folder.c_str(), 1);
                // The C library consults LOCPATH while it loads a locale, so the variable must be
                // set before this call. It can be removed right after, as the loaded locale stays
                // in force without it.
                active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
                ::unsetenv("LOCPATH");
            }
        }
        if (active_) {
            // The new locale takes ownership of the facet and deletes it with its last reference,
            // so there is no delete here. std::locale::global returns the locale it replaces,
            // which the destructor needs.
            previous_ = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
        }
    }
    // The C locale is reset in either case, while the C++ global locale is put back only when the
    // constructor replaced it. Both are process-wide, so leaving them changed would alter number
    // formatting in later tests.
    ~GermanLocale() {
        std::setlocale(LC_ALL, "C");
        if (active_) {
            std::locale::global(previous_);
        }
    }
    bool Active() const noexcept { return active_; }

private:
    // do_grouping is not overridden and the base gives no grouping, so the thousands separator
    // never appears in output: 1234.5 prints as "1234,5".
    struct DecimalComma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
    };

    bool active_ = false;
    std::locale previous_;
};

TEST_F(ConfigurationTest, NumbersReadWithADecimalPointUnderAGermanLocale) {
    // This must be a named object: a temporary would restore the locales at the end of the
    // statement. Its destructor also runs when a failed ASSERT or the skip leaves the test early.
    const GermanLocale german;
    if (!german.Active()) {
        GTEST_SKIP() << "no German locale can be made here";
    }
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5);  // the locales are really in force
    // The string functions follow the C locale and the stream below follows the C++ one. Both are
    // checked first, because the conversions would prove nothing if either had stayed at a decimal
    // point.
    ASSERT_EQ(std::to_string(1.5), "1,500000");
    std::ostringstream stream;
    stream << 1.5;
    ASSERT_EQ(stream.str(), "1,5");
    EXPECT_EQ(SimpleStringTypeConverter::Instance().Convert<float>("1.5"), 1.5f);
    EXPECT_EQ(SimpleStringTypeConverter::Instance().Convert<double>("0.25"), 0.25);
    EXPECT_FALSE(SimpleStringTypeConverter::Instance().Convert<float>("1,5").has_value());
}

// ---- Inheritance ---------------------------------------------------------------------------

StateConfigItem Item(const std::string& key, const std::string& type, const std::string& text) {
    StateConfigItem item;
    item.serializedKey = key;
    item.serializedType = type;
    item.serializedValue = text;
    // The hook runs last so that it sees all three serialized fields filled in.
    item.OnAfterDeserialize();
    return item;
}

class InheritanceTest : public ConfigurationTest {
protected:
    // A parent built for an entry carrying {Speed: 2, Color: red}, and its child's entry.
    void SetUp() override {
        ConfigurationTest::SetUp();
        InnerStateDescription parentEntry;
        parentEntry.StateConfig = {Item("Speed", "int32", "2"), Item("Color", "", "red")};
        // parentEntry ends with SetUp while the tests read the parent afterwards, so they rely on
        // a State not going back to its entry for its configuration.
        parent = std::make_unique<State>("Parent", description, &parentEntry, context, nullptr);
        // The pair holds the parent's key first and the name the child sees second. Tests finish
        // childEntry before they build a child from it.
        childEntry.InheritanceAliases = {StringPair{"Speed", "WalkSpeed"}};
    }

    std::vector<std::string> ChildKeys() {
        const State child("Child", description, &childEntry, context, parent.get());
        std::vector<std::string> keys;
        // The keys are collected in iteration order and compared with ElementsAre, so that order
        // is part of what the tests expect: "Color" comes before "WalkSpeed".
        for (const auto& [key, item] : child.StateConfig()) {
            keys.push_back(key);
        }
        return keys;
    }

    std::shared_ptr<StateDescription> description = std::make_shared<StateDescription>("D");
    std::unique_ptr<State> parent;
    InnerStateDescription childEntry;
};

TEST_F(InheritanceTest, WithoutInheritAllOnlyAliasedKeysArriveUnderTheirAlias) {
    childEntry.InheritAllParentStateConfig = false;
    EXPECT_THAT(ChildKeys(), ::testing::ElementsAre("WalkSpeed"));
    const State child("Child", description, &childEntry, context, parent.get());
    EXPECT_EQ(child.GetStateConfigTyped<std::int32_t>("WalkSpeed", 0), 2);
}

TEST_F(InheritanceTest, WithInheritAllEveryKeyArrivesAndAliasedOnesRenamed) {
    childEntry.InheritAllParentStateConfig = true;
    // "Speed" is missing from the result: an alias renames the inherited item and does not add a
    // second copy of it.
    EXPECT_THAT(ChildKeys(), ::testing::ElementsAre("Color", "WalkSpeed"));
}

TEST_F(InheritanceTest, TheEntrysOwnItemOverridesAnInheritedOne) {
    childEntry.InheritAllParentStateConfig = true;
    childEntry.StateConfig = {Item("Color", "", "blue")};
    const State child("Child", description, &childEntry, context, parent.get());
    // any_cast to a value throws when the stored type differs, so this checks that the item holds
    // a std::string as well as its text.
    EXPECT_EQ(std::any_cast<std::string>(child.GetStateConfig("Color")), "blue");
}

TEST_F(InheritanceTest, TypedReadsGiveTheDefaultForAMissingKeyOrAnotherType) {
    EXPECT_EQ(parent->GetStateConfigTyped<std::int32_t>("Speed", 0), 2);
    // The item holds an int32, and a typed read does not convert it: asking for a float gives the
    // default 9, not 2.
    EXPECT_EQ(parent->GetStateConfigTyped<float>("Speed", 9.0f), 9.0f);
    EXPECT_EQ(parent->GetStateConfigTyped<std::int32_t>("Missing", 5), 5);
    EXPECT_FALSE(parent->GetStateConfig("Missing").has_value());
    EXPECT_EQ(parent->GetStateConfigType("Missing"), nullptr);
    EXPECT_EQ(parent->GetStateConfigType("Speed"), FlowTypes::Of<std::int32_t>());
}

// ---- Pushing into a logic -------------------------------------------------------------------

class ConfiguredLogic : public StateLogic {
public:
    // The starting values of the first three fields differ from their declared defaults, so a
    // field that was never assigned shows up. Mood starts at the very value its type defaults to,
    // which is why the test for that case first sets it to Active.
    std::int32_t lives = -1;
    float speed = -1.0f;
    std::string title = "unset";
    Mood mood = Mood::Idle;
};

}  // namespace

// The default is given as text and converted to the property's type, so "3" arrives in lives as
// the number 3.
STAGEFLOW_STATE_CONFIG(ConfiguredLogic, "Lives", &ConfiguredLogic::lives, "3");
STAGEFLOW_STATE_CONFIG(ConfiguredLogic, "Speed", &ConfiguredLogic::speed, "0.5");
STAGEFLOW_STATE_CONFIG(ConfiguredLogic, "Title", &ConfiguredLogic::title, "Default title");
STAGEFLOW_STATE_CONFIG(ConfiguredLogic, "Mood", &ConfiguredLogic::mood);

namespace {

using Table = std::map<std::string, State::StateConfigItem>;

// The type is found by its registered name and is not checked against the value, so callers must
// pass a pair that agrees.
State::StateConfigItem Value(const std::string& type, std::any value) {
    return State::StateConfigItem{FlowTypes::Find(type), std::move(value)};
}

TEST_F(ConfigurationTest, DeclaredPropertiesTakeMatchingValuesConvertedTextsOrTheirDefaults) {
    ConfiguredLogic logic;
    const Table table{{"Lives", Value("float", std::any(2.5f))},           // another type: the default "3"
                      {"Speed", Value("string", std::any(std::string("1.25")))},  // a text: converted
                      {"Mood", Value("Tests.Mood", std::any(Mood::Active))}};    // the same type
    StateMachineStateConfigRegistry::AssignStateConfig(table, logic);
    EXPECT_EQ(logic.lives, 3);
    EXPECT_EQ(logic.speed, 1.25f);
    EXPECT_EQ(logic.title, "Default title");
    EXPECT_EQ(logic.mood, Mood::Active);
}

TEST_F(ConfigurationTest, APropertyWithoutValueOrDefaultTakesItsTypesDefault) {
    ConfiguredLogic logic;
    logic.mood = Mood::Active;
    // Mood is declared without a default text, so with an empty table it falls back to its type's
    // zero value, Idle, replacing the Active set above.
    StateMachineStateConfigRegistry::AssignStateConfig({}, logic);
    EXPECT_EQ(logic.mood, Mood::Idle);
}

TEST_F(ConfigurationTest, ARegistryForTheClassIsUsedInsteadOfItsProperties) {
    ClassConfigRegistry registry;
    std::vector<std::string> assigned;
    // The entry has a default of 1, but the table supplies 7, and the handler must get the table's
    // value. It is called once, with "Lives=7" as the trace.
    registry.AddConfigEntry({"Lives", [&](IStateLogic&, const std::any& v) {
                                 assigned.push_back("Lives=" + std::to_string(std::any_cast<int>(v)));
                             },
                             std::any(1)});
    // With neither a table value nor a default there is nothing to hand over, so this handler must
    // not run.
    registry.AddConfigEntry({"Skipped", [&](IStateLogic&, const std::any&) { assigned.push_back("Skipped"); }, {}});
    StateMachineStateConfigRegistry::Register(typeid(ConfiguredLogic), std::move(registry));
    ConfiguredLogic logic;
    StateMachineStateConfigRegistry::AssignStateConfig({{"Lives", Value("int32", std::any(7))}}, logic);
    EXPECT_THAT(assigned, ::testing::ElementsAre("Lives=7"));
    EXPECT_EQ(logic.lives, -1);  // the properties were not used
}

TEST_F(ConfigurationTest, TheConfigurationIsPushedBeforeTheLogicIsAttached) {
    auto logic = std::make_shared<ConfiguredLogic>();
    InnerStateDescription entry;
    entry.StateConfig = {Item("Lives", "int32", "9")};
    auto description = std::make_shared<StateDescription>("D");
    description->inputPorts = {PortDescription(0, "")};
    // The loadable hands the state this same logic object, and the test keeps its own shared
    // pointer to read the result.
    description->Loadable = std::make_shared<TestLoadable>(logic);
    State state("S", description, &entry, context, nullptr);
    // The signal is aimed at port 0, declared above, and the tick then lets the state act on it.
    // The item's 9 differs from both the initial -1 and the declared default 3, so it can come
    // only from the entry.
    state.IssueStateDirective(State::Directive::SignalIn, 0, {});
    Tick(state);
    EXPECT_EQ(logic->lives, 9);
}

}  // namespace
