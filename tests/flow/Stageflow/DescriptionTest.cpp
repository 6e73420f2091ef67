// Description assets: identity, port names, typed configuration items, references, and
// the JSON reader with its limits and errors.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/CodeGeneration/SerializationProvider.hpp>
#include <Vesk/Stageflow/Data/Attributes.hpp>
#include <Vesk/Stageflow/Data/StateDescription.hpp>
#include <Vesk/Stageflow/Data/StateDescriptionLibrary.hpp>
#include <Vesk/Stageflow/Data/StateDescriptionReader.hpp>
#include <Vesk/Stageflow/Data/StateLoadableClass.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FlowTestSupport.hpp"

using namespace FlowTest;
using ::testing::HasSubstr;

namespace {

// Sample value for the structured-type tests. The defaulted equality compares both members, so a
// round trip can be checked with one comparison of whole values.
struct Reward {
    int coins = 0;
    std::string item;
    bool operator==(const Reward&) const = default;
    static constexpr auto JsonMembers() {
        return std::make_tuple(Vesk::Json::Field("coins", &Reward::coins), Vesk::Json::Field("item", &Reward::item));
    }
};

// Adds nothing to FlowFixture itself. ReaderErrorTest and FlowFolderTest derive from it, so they
// share its engine and registry reset.
class DescriptionTest : public FlowFixture {};

TEST_F(DescriptionTest, NewDescriptionsAndEntriesCarryFreshGuids) {
    const StateDescription first;
    const StateDescription second;
    const InnerStateDescription a;
    const InnerStateDescription b;
    // The usual text form of a GUID has 32 hex digits and 4 hyphens, hence 36 characters.
    EXPECT_EQ(first.Guid().size(), 36u);
    EXPECT_EQ(a.m_guid.size(), 36u);
    EXPECT_NE(first.Guid(), second.Guid());
    EXPECT_NE(a.m_guid, b.m_guid);
}

TEST_F(DescriptionTest, UnnamedPortsAreNamedByTheirPosition) {
    StateDescription description("D");
    description.inputPorts = {PortDescription(4, ""), PortDescription(9, "")};
    description.outputPorts = {PortDescription(1, ""), PortDescription(2, "Named")};
    // The number in a made-up name is the position, not the Id: the port at position 1 has Id 9
    // and still reads "Input 1". A position past the end is no error either, since 5 lies beyond
    // the two output ports and gives "Output 5".
    EXPECT_EQ(description.GetInputName(1), "Input 1");
    EXPECT_EQ(description.GetOutputName(5), "Output 5");
    // OnEnable stores the positional names in the ports themselves. It fills only empty names, so
    // "Named" survives at position 1.
    description.OnEnable();
    EXPECT_EQ(description.inputPorts[0].name, "Input 0");
    EXPECT_EQ(description.inputPorts[1].name, "Input 1");
    EXPECT_EQ(description.outputPorts[0].name, "Output 0");
    EXPECT_EQ(description.outputPorts[1].name, "Named");
    EXPECT_EQ(description.CurrentStatus(), StateStatus::Data);
    // A negative position is refused, unlike one past the end.
    EXPECT_THROW((void)description.GetInputName(-1), Runtime::ArgumentOutOfRangeException);
}

// ---- Configuration items -------------------------------------------------------------------

TEST_F(DescriptionTest, AnItemWithoutTypeIsText) {
    StateConfigItem item;
    item.serializedValue = "12";
    item.OnAfterDeserialize();
    // With no type name the digits stay text. The any_cast on the next line demands the exact held
    // type and would throw if "12" had been turned into a number.
    EXPECT_EQ(item.Type(), FlowTypes::Of<std::string>());
    EXPECT_EQ(std::any_cast<std::string>(item.Value()), "12");
}

TEST_F(DescriptionTest, AnInt32ItemIsANumber) {
    StateConfigItem item;
    item.serializedType = "int32";
    item.serializedValue = "12";
    item.OnAfterDeserialize();
    // The cast also pins the width: a value held as another integer type, such as a 64-bit one,
    // would make it throw std::bad_any_cast.
    EXPECT_EQ(std::any_cast<std::int32_t>(item.Value()), 12);
}

TEST_F(DescriptionTest, AnItemOfAnUnknownTypeHasNoTypeAndNoValue) {
    StateConfigItem item;
    item.serializedType = "Tests.NoSuchType";
    item.serializedValue = "12";
    // An unknown type name does not throw. The item ends up with a null type and an empty value,
    // so callers have to check has_value() before casting.
    item.OnAfterDeserialize();
    EXPECT_EQ(item.Type(), nullptr);
    EXPECT_FALSE(item.Value().has_value());
}

TEST_F(DescriptionTest, AnEngineObjectWinsOverTheTexts) {
    Engine::GameObject& object = Engine::GameObject::Create("Door");
    StateConfigItem item;
    // All three sources are filled at once, so the result shows which one takes precedence.
    item.serializedValue = "12";
    item.serializedObjString = "{\"coins\":1}";
    item.serializedEngineObject = Engine::Ref<Engine::Object>(object);
    item.OnAfterDeserialize();
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so the
    // assertion below can report it if one of the texts had won.
    const auto* held = std::any_cast<Engine::Ref<Engine::Object>>(&item.Value());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->Get(), &object);
}

TEST_F(DescriptionTest, AStructuredValueWrittenAndReadBackComesBackEqual) {
    // The type has to be registered before Find is asked for it. The registries are reset for each
    // test, so every test that uses Reward registers it again.
    FlowTypes::RegisterStructured<Reward>("Tests.Reward");
    StateConfigItem written;
    written.SetType(FlowTypes::Find("Tests.Reward"));
    written.SetValue(Reward{5, "bomb"});
    // This step turns the live value into text. Without it serializedObjString would not reflect
    // the Reward set above.
    written.OnBeforeSerialize();
    ASSERT_TRUE(written.serializedObjString.has_value());

    // The second item receives only the type name and the text, never the live value, so equality
    // at the end can come only from parsing the text.
    StateConfigItem read;
    read.serializedType = written.serializedType;
    read.serializedObjString = written.serializedObjString;
    read.OnAfterDeserialize();
    EXPECT_EQ(std::any_cast<Reward>(read.Value()), (Reward{5, "bomb"}));
}

TEST_F(DescriptionTest, ARegisteredReaderIsAskedBeforeTheJsonFacade) {
    FlowTypes::RegisterStructured<Reward>("Tests.Reward");
    // The function ignores its input and returns 99 coins while the text says 1. Reading 99
    // therefore proves that it was called in place of the general JSON path.
    SerializationProvider::AddGetObjectFunction("Tests.Reward",
                                                [](std::string_view) { return std::any(Reward{99, "generated"}); });
    StateConfigItem item;
    item.serializedType = "Tests.Reward";
    item.serializedObjString = "{\"coins\":1}";
    item.OnAfterDeserialize();
    EXPECT_EQ(std::any_cast<Reward>(item.Value()).coins, 99);
}

TEST_F(DescriptionTest, FieldBindingPairsKeepOnlyTextsOfExactlyTwoParts) {
    StageflowBindableAttribute attribute;
    // Split at the commas, the texts have two, one and three parts. Those with one or three are
    // dropped without an error.
    attribute.SetFieldBindingPairs({"a,b", "c", "d,e,f"});
    EXPECT_THAT(attribute.FieldBindingPairs(), ::testing::ElementsAre("a,b"));
}

// ---- References ----------------------------------------------------------------------------

TEST_F(DescriptionTest, ADirectReferenceLoadsAtOnce) {
    // A null description is accepted by the constructor and shows up only through IsValid().
    EXPECT_FALSE(StateDescriptionReference(std::shared_ptr<StateDescription>()).IsValid());
    auto description = std::make_shared<StateDescription>("Menu");
    StateDescriptionReference reference(description);
    EXPECT_TRUE(reference.IsValid());
    const auto handle = reference.Load();
    // No frame is stepped before this check, so a direct reference is done as soon as Load
    // returns.
    EXPECT_TRUE(handle->isDone());
    EXPECT_EQ(handle->Result(), description);
    EXPECT_EQ(reference.LoadedStateDescription(), description);
    // Release does not let go of a description that was given directly; the reference still
    // returns it afterwards.
    reference.Release();
    EXPECT_EQ(reference.LoadedStateDescription(), description);
}

TEST_F(DescriptionTest, AnAddressedReferenceLoadsThroughTheEngineOnALaterFrame) {
    auto description = std::make_shared<StateDescription>("Menu");
    Engine::Assets::Register<StateDescription>("guid-1", description);
    StateDescriptionReference reference{StateDescriptionAssetAddress("guid-1")};
    // Nothing is registered under "guid-2", so this reference takes the failure path while the
    // other one succeeds.
    StateDescriptionReference missing{StateDescriptionAssetAddress("guid-2")};
    EXPECT_TRUE(reference.IsValid());
    EXPECT_FALSE(StateDescriptionReference{StateDescriptionAssetAddress("")}.IsValid());
    const auto handle = reference.Load();
    const auto failed = missing.Load();
    // Load has been called but no frame has run, so the result is still null. Code that loads by
    // address must be ready for this gap.
    EXPECT_EQ(reference.LoadedStateDescription(), nullptr);
    Engine::StepFrames(1, 0.02f);
    EXPECT_EQ(reference.LoadedStateDescription(), description);
    // A missing asset is reported through the handle's status after the frame, not by an
    // exception, and the loaded description stays null.
    EXPECT_EQ(failed->Status(), Engine::AsyncOperationStatus::Failed);
    EXPECT_EQ(missing.LoadedStateDescription(), nullptr);
}

// ---- The reader ----------------------------------------------------------------------------

constexpr const char* kFull = R"({
  "AssetId": "asset-1",
  "Loadable": {"kind": "Class", "m_className": "Menu", "m_classFullName": "Game.Menu"},
  "InputPorts": [{"Id": 0, "Name": "Enter"}],
  "OutputPorts": [{"Id": 3}],
  "InputLinks": [{"TargetGuid": "child-1", "SourcePoint": 0, "TargetPoint": 0, "LinkType": "Signal"}],
  "DynamicData": [{"Key": "Title", "Value": "Menu"}],
  "InnerStates": [{
    "m_guid": "child-1", "Name": "Inner", "LoadOnParentEnter": true, "InheritAllParentStateConfig": true,
    "ReferencedStateRef": {"addressed": true, "stateDescriptionAddress": "asset-2"},
    "OutgoingLinks": [{"TargetIsParent": true, "SourcePoint": 1, "TargetPoint": 3, "LinkType": 0}],
    "StateConfig": [{"serializedKey": "Lives", "serializedType": "int32", "serializedValue": "3"}],
    "InheritanceAliases": [{"Key": "Speed", "Value": "WalkSpeed"}]
  }]
})";

TEST_F(DescriptionTest, TheReaderFillsEveryStoredField) {
    // The null resolver is enough for this text because its one reference is addressed. The name
    // "Menu" checked below comes from the file name without its extension, as the text holds no
    // name for the description itself.
    const auto description = StateDescriptionReader::ReadText(kFull, "Menu.json", nullptr);
    EXPECT_EQ(description->Name(), "Menu");
    EXPECT_EQ(description->AssetId, "asset-1");
    // Loadable is held through its base type. The cast gives null unless "kind": "Class" produced
    // a StateLoadableClass.
    const auto* loadable = dynamic_cast<const StateLoadableClass*>(description->Loadable.get());
    ASSERT_NE(loadable, nullptr);
    EXPECT_EQ(loadable->ClassFullName(), "Game.Menu");
    // The port has Id 3 and no name, yet it is called "Output 0" after its position.
    EXPECT_EQ(description->GetOutputName(0), "Output 0");
    ASSERT_EQ(description->inputLinks.size(), 1u);
    // Link types can be written as names, as here, or as numbers, as in the OutgoingLinks of the
    // inner state.
    EXPECT_EQ(description->inputLinks[0].linkType, LinkType::Signal);
    EXPECT_EQ(description->DynamicData[0].Key(), "Title");  // a former member name
    const InnerStateDescription* entry = description->GetInnerState("child-1");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->LoadOnParentEnter);
    EXPECT_TRUE(entry->InheritAllParentStateConfig);
    EXPECT_TRUE(entry->ReferencedStateRef.Addressed());
    EXPECT_TRUE(entry->OutgoingLinks[0].targetIsParent);
    // The reader has already converted the text "3", so the typed value is ready without a call to
    // OnAfterDeserialize.
    EXPECT_EQ(std::any_cast<std::int32_t>(entry->StateConfig[0].Value()), 3);
    EXPECT_EQ(entry->InheritanceAliases[0], (StringPair{"Speed", "WalkSpeed"}));
}

// The text is a std::string because some cases are assembled at run time. The message is only a
// fragment of the expected error, so it may stop before details that the case leaves open.
struct ReaderErrorCase {
    const char* name;
    std::string text;
    const char* message;
};

class ReaderErrorTest : public DescriptionTest, public ::testing::WithParamInterface<ReaderErrorCase> {};

TEST_P(ReaderErrorTest, NamesTheFileAndTheField) {
    // The exception is caught by hand because its text has to be inspected. Reaching FAIL means
    // nothing was thrown, and an exception of another type escapes and fails the test too. The
    // resolver finds no description for any name, which is what the DanglingReference case relies
    // on.
    try {
        (void)StateDescriptionReader::ReadText(GetParam().text, "Broken.json",
                                               [](const std::string&) { return nullptr; });
        FAIL() << "read without error";
    } catch (const Runtime::FormatException& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
}

// Some inputs sit just past a limit. OneBytePastTheCap has 2 + 1048576 - 1 = 1048577 bytes and is
// otherwise valid JSON, so only its length can be at fault. 2147483648 is one above the largest
// 32-bit signed integer. For repeated ids the error names the second entry, index 1. The case
// names become test names, so they must be unique and use only characters allowed there.
INSTANTIATE_TEST_SUITE_P(
    Faults, ReaderErrorTest,
    ::testing::Values(
        ReaderErrorCase{"NotJson", "{", "Broken.json: text is not valid JSON"},
        ReaderErrorCase{"NotAnObject", "[]", "Broken.json: text must be an object"},
        ReaderErrorCase{"TooDeep", std::string(100, '[') + std::string(100, ']'), "Broken.json: text"},
        ReaderErrorCase{"OneBytePastTheCap", "{}" + std::string(StateDescriptionReader::kMaxFileBytes - 1, ' '),
                        "Broken.json: text is longer than 1048576 bytes"},
        ReaderErrorCase{"IdOutOfRange", R"({"InputPorts": [{"Id": 2147483648}]})",
                        "Broken.json: InputPorts[0].Id must be a whole number"},
        ReaderErrorCase{"IdFraction", R"({"OutputPorts": [{"Id": 1.5}]})", "Broken.json: OutputPorts[0].Id"},
        ReaderErrorCase{"RepeatedPortId", R"({"InputPorts": [{"Id": 1}, {"Id": 1}]})",
                        "Broken.json: InputPorts[1].Id repeats the port Id 1"},
        ReaderErrorCase{"BadLinkType", R"({"InputLinks": [{"LinkType": "Sideways"}]})",
                        "Broken.json: InputLinks[0].LinkType must be"},
        ReaderErrorCase{"NameNotText", R"({"InnerStates": [{"Name": 5}]})", "Broken.json: InnerStates[0].Name must be a text"},
        ReaderErrorCase{"RepeatedChildId", R"({"InnerStates": [{"m_guid": "x"}, {"m_guid": "x"}]})",
                        "Broken.json: InnerStates[1].m_guid repeats the id \"x\""},
        ReaderErrorCase{"UnknownLoadable", R"({"Loadable": {"kind": "Teleport"}})",
                        "Broken.json: Loadable.kind names no kind of loadable (\"Teleport\")"},
        ReaderErrorCase{"DanglingReference",
                        R"({"InnerStates": [{"ReferencedStateRef": {"stateDescription": "Nowhere"}}]})",
                        "Broken.json: InnerStates[0].ReferencedStateRef.stateDescription names no description"},
        ReaderErrorCase{"EngineObject", R"({"DynamicData": [{"serializedEngineObject": 1}]})",
                        "Broken.json: DynamicData[0].serializedEngineObject cannot be given in a file"},
        ReaderErrorCase{"BadStructuredText",
                        R"({"DynamicData": [{"serializedType": "int32", "serializedObjString": "[1"}]})",
                        "Broken.json: DynamicData[0].serializedObjString does not read as int32"},
        ReaderErrorCase{"BoolNotBool", R"({"OutputsAsEnum": "yes"})", "Broken.json: OutputsAsEnum must be true or false"}),
    [](const ::testing::TestParamInfo<ReaderErrorCase>& info) { return info.param.name; });

// Gives each test an empty folder of its own on disk and removes it afterwards.
class FlowFolderTest : public DescriptionTest {
protected:
    void SetUp() override {
        DescriptionTest::SetUp();
        // The process id and the test name keep test runs that work side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("stageflow_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left. A folder that does
        // not exist is no error here.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        DescriptionTest::TearDown();
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the test reads it. An existing file is overwritten.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }

    // Builds a description with one inner state that refers to another by name. The name is
    // inserted unescaped, so a quote or backslash in it would change or break the JSON.
    static std::string Referring(const std::string& other) {
        return R"({"InnerStates": [{"ReferencedStateRef": {"stateDescription": ")" + other + R"("}}]})";
    }

    std::filesystem::path folder;
};

TEST_F(FlowFolderTest, ADescriptionThatContainsItselfIsRefusedAndTheRestIsKept) {
    // A and B refer to each other and form a ring, so both are refused. C and D form a plain chain
    // in the same folder and must still load.
    Write("A.json", Referring("B"));
    Write("B.json", Referring("A"));
    Write("C.json", Referring("D"));
    Write("D.json", "{}");
    const StateDescriptionLibrary library = StateDescriptionLibrary::LoadFolder(folder);
    EXPECT_EQ(library.Find("A"), nullptr);
    EXPECT_EQ(library.Find("B"), nullptr);
    ASSERT_NE(library.Find("C"), nullptr);
    // Compares pointers: the reference leads to the very object the library holds, not to a second
    // copy of D.
    EXPECT_EQ(library.Find("C")->innerStates[0].ReferencedStateRef.GetStateDescription(), library.Find("D"));
    ASSERT_FALSE(library.Errors().empty());
    EXPECT_THAT(library.Errors()[0], HasSubstr("may not contain itself"));
    // The error also reaches the engine's log, where the fixture puts the log type "Error: " in
    // front of the line.
    EXPECT_TRUE(Logged("Error: Stageflow: A.json: InnerStates[0].ReferencedStateRef.stateDescription"));
}

TEST_F(FlowFolderTest, AFolderWhereAFileBelongsIsAReadError) {
    // Creates a directory whose name looks like a description file.
    std::filesystem::create_directories(folder / "Menu.json");
    try {
        (void)StateDescriptionReader::ReadFile(folder / "Menu.json", nullptr);
        FAIL() << "a folder was read";
    } catch (const Runtime::FormatException& error) {
        // The message is checked in two fragments, which leaves the wording between them open.
        EXPECT_THAT(error.what(), HasSubstr("Menu.json: file"));
        EXPECT_THAT(error.what(), HasSubstr("cannot be read as a regular file"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Menu.json"));
}

TEST_F(FlowFolderTest, AnOversizedFileIsRefusedBeforeItIsRead) {
    // The surrounding JSON adds 16 bytes to a string that already fills the whole limit. The text
    // is well formed and holds no references, so its size is the reason for the refusal.
    Write("Big.json", "{\"EnumName\": \"" + std::string(StateDescriptionReader::kMaxFileBytes, 'x') + "\"}");
    EXPECT_THROW((void)StateDescriptionReader::ReadFile(folder / "Big.json", nullptr), Runtime::FormatException);
}

}  // namespace
