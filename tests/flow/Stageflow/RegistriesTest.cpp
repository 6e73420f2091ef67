// Creating logic classes by name, readers of structured values, and the class loadable.
#include <Runtime/Exceptions.hpp>
#include <Vesk/Stageflow/CodeGeneration/SerializationProvider.hpp>
#include <Vesk/Stageflow/CodeGeneration/StateMachineClassCreator.hpp>
#include <Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp>
#include <Vesk/Stageflow/Data/StateLoadableClass.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;

namespace {

// Turns registered names into logic objects and structured values, and checks what happens when a
// name is missing, blank, repeated or of the wrong type. Creation by name tries a creator function
// first and then the registered classes; the class loadable builds on this and turns a failure
// into its Error state. Three small classes cover the outcomes for a registered class: created,
// refused as no logic, and impossible to construct.
class RegisteredLogic : public StateLogic {};
// Does not derive from StateLogic, so it can be registered and found but never used as a logic.
class NotALogic {};
class AbstractLogic : public StateLogic {
public:
    // The pure virtual method makes the class abstract, so it is a proper logic type that still
    // cannot be created.
    virtual void Required() = 0;
};

}  // namespace

// The tests look these classes up by the dotted names, not by the C++ names, and count on them in
// more than one test, so the registrations have to outlast a single test.
STAGEFLOW_REGISTER_CLASS(RegisteredLogic, "Tests.Flow.RegisteredLogic");
STAGEFLOW_REGISTER_CLASS(NotALogic, "Tests.Flow.NotALogic");
STAGEFLOW_REGISTER_CLASS(AbstractLogic, "Tests.Flow.AbstractLogic");

namespace {

class RegistriesTest : public FlowFixture {};

TEST_F(RegistriesTest, ARegisteredCreatorWinsAndRunsOncePerCall) {
    int calls = 0;
    // A class with this same name is registered too, so the type of the result shows which one was
    // used. The creator refers to a local counter and must not be called after this test.
    StateMachineClassCreator::RegisterCreator("Tests.Flow.RegisteredLogic", [&calls] {
        ++calls;
        return std::make_shared<RecordingLogic>("made");
    });
    const auto first = StateMachineClassCreator::CreateClassInstance("Tests.Flow.RegisteredLogic");
    const auto second = StateMachineClassCreator::CreateClassInstance("Tests.Flow.RegisteredLogic");
    EXPECT_EQ(calls, 2);
    EXPECT_NE(dynamic_cast<RecordingLogic*>(first.get()), nullptr);
    // Separate objects are required, because each logic belongs to its own state.
    EXPECT_NE(first, second);
}

TEST_F(RegistriesTest, ACreatorNeedsNoClassOfItsName) {
    StateMachineClassCreator::RegisterCreator("Only.A.Creator", [] { return std::make_shared<RecordingLogic>(); });
    EXPECT_NE(StateMachineClassCreator::CreateClassInstance("Only.A.Creator"), nullptr);
}

TEST_F(RegistriesTest, RegisteringTwiceKeepsTheSecondCreator) {
    StateMachineClassCreator::RegisterCreator("Twice", [] { return std::make_shared<RecordingLogic>("first"); });
    // The creators return different types so that the result tells them apart. A repeated name
    // replaces the earlier creator without an error, unlike the value readers.
    StateMachineClassCreator::RegisterCreator("Twice", [] { return std::make_shared<RegisteredLogic>(); });
    EXPECT_NE(dynamic_cast<RegisteredLogic*>(StateMachineClassCreator::CreateClassInstance("Twice").get()), nullptr);
}

TEST_F(RegistriesTest, TheLookupByNameIgnoresLetterCaseWhileCreatorsDoNot) {
    StateMachineClassCreator::RegisterCreator("Tests.Flow.RegisteredLogic",
                                              [] { return std::make_shared<RecordingLogic>(); });
    // The changed letter case misses the creator, which needs an exact match, but still finds the
    // class. The result is therefore a RegisteredLogic and not the creator's RecordingLogic.
    const auto found = StateMachineClassCreator::CreateClassInstance("tests.flow.REGISTEREDLOGIC");
    EXPECT_NE(dynamic_cast<RegisteredLogic*>(found.get()), nullptr);
}

TEST_F(RegistriesTest, AClassThatIsNoLogicGivesNone) {
    EXPECT_EQ(StateMachineClassCreator::CreateClassInstance("Tests.Flow.NotALogic"), nullptr);
    // The name is known, so the null result comes without an error in the log. An unknown name
    // gives null as well but is logged.
    EXPECT_FALSE(Logged("Error"));
}

TEST_F(RegistriesTest, AClassThatCannotBeConstructedThrows) {
    // Failing to construct a known logic class is reported by an exception, while the other failed
    // lookups return null.
    EXPECT_THROW(StateMachineClassCreator::CreateClassInstance("Tests.Flow.AbstractLogic"),
                 Runtime::InvalidOperationException);
}

TEST_F(RegistriesTest, ANameNobodyRegisteredIsAnErrorAndMakesNothing) {
    EXPECT_EQ(StateMachineClassCreator::CreateClassInstance("Tests.Flow.Unknown"), nullptr);
    EXPECT_TRUE(Logged("Error: Stageflow: no logic class is registered under the name 'Tests.Flow.Unknown'."));
}

TEST_F(RegistriesTest, ABlankNameIsAnInvalidClassName) {
    EXPECT_EQ(StateMachineClassCreator::CreateClassInstance(""), nullptr);
    // A blank name gets its own message instead of the one for unregistered names.
    EXPECT_TRUE(Logged("Error: Invalid class name"));
}

TEST_F(RegistriesTest, ASecondReaderForOneTypeNameThrows) {
    SerializationProvider::AddGetObjectFunction("Tests.Reward", [](std::string_view) { return std::any(1); });
    EXPECT_THROW(
        SerializationProvider::AddGetObjectFunction("Tests.Reward", [](std::string_view) { return std::any(2); }),
        Runtime::ArgumentException);
    // The refused second reader must leave the first in place, so the value is 1 and not 2.
    EXPECT_EQ(std::any_cast<int>(SerializationProvider::DeserializeObject("Tests.Reward", "{}")), 1);
}

TEST_F(RegistriesTest, AnUnregisteredReaderGivesNone) {
    // A missing reader is no exception; the caller has to check that the result holds a value.
    EXPECT_FALSE(SerializationProvider::DeserializeObject("Tests.Nothing", "{}").has_value());
}

// ---- The class loadable --------------------------------------------------------------------

TEST_F(RegistriesTest, AClassLoadableLoadsWithinLoadAndReportsToItsCallback) {
    StateLoadableClass loadable("RegisteredLogic", "Tests.Flow.RegisteredLogic");
    State owner("S", 0, 0, false, nullptr, context, nullptr);
    std::vector<StateLoadableDescription::AsyncLoadState> reported;
    // Creating a class needs no frames, so the result, the logic and the single callback are all
    // there when Load returns.
    const auto state = loadable.Load(
        context, owner, [&](StateLoadableDescription::AsyncLoadState s, const StateLogicRef&) { reported.push_back(s); },
        {});
    EXPECT_EQ(state, StateLoadableDescription::AsyncLoadState::Loaded);
    EXPECT_NE(dynamic_cast<RegisteredLogic*>(loadable.Logic().Get()), nullptr);
    EXPECT_THAT(reported, ::testing::ElementsAre(StateLoadableDescription::AsyncLoadState::Loaded));
    loadable.Unload();
    EXPECT_EQ(loadable.State(), StateLoadableDescription::AsyncLoadState::Unloaded);
    // Unloading also takes effect within the call and lets go of the logic.
    EXPECT_FALSE(loadable.Logic());
}

TEST_F(RegistriesTest, AClassLoadableWithABlankOrUnknownNameIsAnError) {
    State owner("S", 0, 0, false, nullptr, context, nullptr);
    StateLoadableClass spaces("", "   ");
    // Load reports the failure as its result and does not throw, with or without a callback. A
    // state depends on this to go on without logic.
    EXPECT_EQ(spaces.Load(context, owner, nullptr, {}), StateLoadableDescription::AsyncLoadState::Error);
    StateLoadableClass unknown("", "Tests.Flow.Unknown");
    EXPECT_EQ(unknown.Load(context, owner, nullptr, {}), StateLoadableDescription::AsyncLoadState::Error);
    EXPECT_EQ(StateLoadableClass("", "").ToString(), "Loadable Class ''");
}

}  // namespace
