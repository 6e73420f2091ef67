// Widgets registered by their connectors when the content's state is entered, and the
// ready-made logics that listen to them while their own state runs.
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/Templates.hpp>
#include <Vesk/Stageflow/Data/StateDescription.hpp>
#include <Vesk/Stageflow/Data/StateLoadableClass.hpp>
#include <Vesk/Stageflow/Data/StateLoadableTemplate.hpp>
#include <Vesk/Stageflow/Extras/DynamicDataAutoRegister.hpp>
#include <Vesk/Stageflow/Extras/FlowLogics.hpp>

#include "FlowTestSupport.hpp"

using namespace FlowTest;

namespace {

class UiBridgesTest : public FlowFixture {
protected:
    // Only registers the recipe for the screen. The objects come into being when a state whose
    // loadable names this template is entered, or when a test instantiates it.
    void SetUp() override {
        FlowFixture::SetUp();
        // A screen: the registry at its root, a button Play and a toggle Sound below it.
        Engine::Templates::Register("Screen", [](Engine::GameObject& root) {
            auto& registry = root.AddComponent<DynamicDataAutoRegister>();
            Engine::GameObject& play = Engine::GameObject::Create("Play", &root.transform());
            play.AddComponent<Engine::UI::Button>();
            play.AddComponent<FlowButtonConnector>();
            Engine::GameObject& sound = Engine::GameObject::Create("Sound", &root.transform());
            // The toggle starts switched on without raising an event, so a test can switch it off
            // and have that count as a change.
            sound.AddComponent<Engine::UI::Toggle>().SetIsOnWithoutNotify(true);
            sound.AddComponent<FlowToggleConnector>();
            // Comes last because the registry collects the connectors present at the time of the
            // call and does not notice later ones by itself.
            registry.RefreshAttachedEntities();
        });
    }

    // Screen (the template) -> Child, a logic class made by name with one configuration
    // item; the child's outputs lead to the screen's outputs of the same index.
    void Build(const std::string& logicClass, const std::string& key, const std::string& value,
               const int childOutputs) {
        // The state named Screen and the template of the same name are separate things; the
        // loadable connects them.
        screen = std::make_unique<State>("Screen", 1, 2, false, std::make_unique<StateLoadableTemplate>("Screen"),
                                         context, nullptr);
        screen->SetInputPorts({PortDescription(0, "")});
        screen->SetOutputPorts({PortDescription(0, ""), PortDescription(1, "")});
        auto description = std::make_shared<StateDescription>("Widget");
        description->Loadable = std::make_shared<StateLoadableClass>(logicClass, "Vesk.Stageflow." + logicClass);
        description->inputPorts = {PortDescription(0, "")};
        for (int i = 0; i < childOutputs; ++i) {
            description->outputPorts.emplace_back(i, "");
        }
        InnerStateDescription entry;
        StateConfigItem item;
        item.serializedKey = key;
        item.serializedType = "string";
        item.serializedValue = value;
        // Called by hand because the item is filled in field by field here; it has to run before
        // the item is copied into the entry.
        item.OnAfterDeserialize();
        entry.StateConfig = {item};
        auto child = std::make_unique<State>("Child", description, &entry, context, screen.get());
        // Taken before the move, because the unique_ptr is empty afterwards while the State stays
        // at its address.
        State& childRef = *child;
        screen->AddChild(std::move(child));
        screen->LinkChildToInPoint(childRef, 0, 0, LinkType::Transition);
        for (int i = 0; i < childOutputs; ++i) {
            // Output i of the child leads to output i of the screen, so the screen's exit point
            // tells which output the child used. ChildExit depends on this pairing.
            screen->LinkChildToOutPoint(childRef, i, i, LinkType::Transition);
        }
        screen->IssueStateDirective(State::Directive::SignalIn, 0, {});
        // Enough ticks to enter the screen, create its objects and enter the child, so a test can
        // use the widgets as soon as Build returns.
        Run(4);
    }

    void Run(const int frames) {
        for (int i = 0; i < frames; ++i) {
            Tick(*screen);
        }
    }

    // The output the child left through, or -2 when it did not leave.
    int ChildExit() const {
        // Looks for the exit of the screen, not of the child: the transition links carry the
        // child's exit on to the screen's output of the same index. The first such exit counts. -2
        // is returned for none because -1 already denotes a missing port.
        for (const LogEventDirective& event : sink->directives) {
            if (event.m_stateName == "Screen" && event.m_directive == State::Directive::Exit) {
                return event.m_point;
            }
        }
        return -2;
    }

    template <typename W>
    W& Widget(const std::string& name) {
        // Neither lookup is checked for null, so the named object must exist and carry the
        // component. Call it after Build, which creates the screen's objects.
        return *Engine::GameObject::Find(name)->GetComponent<W>();
    }

    std::unique_ptr<State> screen;
};

// Follows one button through the child's life: one listener while the child is active, a click
// that ends the child through output 0, and no listener afterwards.
TEST_F(UiBridgesTest, ButtonsRegisterUnderTheirNameAndSendOutputZeroOnlyWhileTheStateIsActive) {
    Build("FlowButtonLogic", "ButtonName", "Play", 1);
    const DynamicDataKeyedPtr buttons = screen->GetDynamicDataKeyed("FlowButtons");
    // A null here means that no collection of this name was found; the assertion protects the
    // access on the next line.
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->count("Play"), 1u);
    Engine::UI::Button& play = Widget<Engine::UI::Button>("Play");
    EXPECT_EQ(play.onClick.GetListenerCount(), 1);

    play.onClick.Invoke();
    // Gives the click time to pass from the logic's send through the child's exit to the exit of
    // the screen.
    Run(3);
    EXPECT_EQ(ChildExit(), 0);
    EXPECT_EQ(screen->Children()[0]->CurrentInnerStateName(), "Unloaded");
    EXPECT_EQ(play.onClick.GetListenerCount(), 0);  // no longer heard after the child exits
}

// The template's toggle starts on, so switching it off is a real change. The child leaves through
// output 1, which is linked to the screen's output 1.
TEST_F(UiBridgesTest, AToggleSwitchedOffSendsOutputOne) {
    Build("FlowToggleLogic", "ToggleName", "Sound", 2);
    Widget<Engine::UI::Toggle>("Sound").SetIsOn(false);
    Run(3);
    EXPECT_EQ(ChildExit(), 1);
}

TEST_F(UiBridgesTest, AToggleSwitchedOnSendsOutputZero) {
    Build("FlowToggleLogic", "ToggleName", "Sound", 2);
    Engine::UI::Toggle& sound = Widget<Engine::UI::Toggle>("Sound");
    // Switched off silently first, so that the logic is not told and the SetIsOn(true) that
    // follows is a change from off to on.
    sound.SetIsOnWithoutNotify(false);
    sound.SetIsOn(true);
    Run(3);
    EXPECT_EQ(ChildExit(), 0);
}

// The screen registers a button called Play but none called Quit. The child logs this and stays
// where it is, hence -2.
TEST_F(UiBridgesTest, ANameNotRegisteredLogsTheMissingWidget) {
    Build("FlowButtonLogic", "ButtonName", "Quit", 1);
    EXPECT_TRUE(Logged("Error: State mapped to button Quit cannot find button!"));
    EXPECT_EQ(ChildExit(), -2);
}

// The logic runs in a state without a template, so no connector has registered anything. This is a
// different error from a name missing in an existing registry. ToggleName is set directly because
// there is no configuration to read it from.
TEST_F(UiBridgesTest, WithoutARegistryTheLogicReportsTheMissingConnector) {
    auto logic = std::make_shared<FlowToggleLogic>();
    logic->ToggleName = "Sound";
    auto alone = MakeState("Alone", 1, 2, nullptr, logic);
    alone->IssueStateDirective(State::Directive::SignalIn, 0, {});
    Tick(*alone);
    Tick(*alone);
    EXPECT_TRUE(Logged("Error: State mapped to FlowToggleConnector, but cannot find any! FlowToggleConnector requires "
                       "that one object of your scene or template has a component of type "
                       "DynamicDataAutoRegisterBehaviour"));
}

// Registers another screen under the same name, and has to do so before Build. Its animation sits
// on an object called Intro, while the player looks for one called Animation, as the log shows.
// The player then leaves through output 0, so the flow goes on instead of waiting for an animation
// that cannot be found.
TEST_F(UiBridgesTest, AnAnimationPlayerWithoutItsObjectLogsAndLeavesThroughOutputZero) {
    Engine::Templates::Register("Screen", [](Engine::GameObject& root) {
        auto& registry = root.AddComponent<DynamicDataAutoRegister>();
        Engine::GameObject& other = Engine::GameObject::Create("Intro", &root.transform());
        other.AddComponent<Engine::Animation>();
        other.AddComponent<FlowAnimationConnector>();
        registry.RefreshAttachedEntities();
    });
    Build("FlowAnimationPlayer", "AnimationName", "", 1);
    EXPECT_TRUE(Logged("Error: Animation wait state could not find animation host object named Animation"));
    EXPECT_EQ(ChildExit(), 0);
}

// Uses the template without a state. The registry starts with the connectors of the button and the
// toggle, and destroying one marks the registry as out of date without altering its list.
TEST_F(UiBridgesTest, DestroyingAConnectorMarksTheRegistryForARefresh) {
    Engine::GameObject& instance = Engine::Instantiate("Screen");
    auto* const registry = instance.GetComponent<DynamicDataAutoRegister>();
    EXPECT_EQ(registry->BehavioursToRegister().size(), 2u);
    Engine::Object::Destroy(Engine::GameObject::Find("Play")->GetComponent<FlowButtonConnector>());
    // Lets the engine carry out the destruction before the flag is checked.
    Engine::StepFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(registry->NeedsRefresh());
    EXPECT_EQ(registry->BehavioursToRegister().size(), 2u);  // collected again only on request
}

}  // namespace

namespace {

// Adds nothing to its base; it gives the test a slider connector type of its own.
class VolumeConnector : public FlowSliderConnector {};

// The registration is called directly on the child, without a registry. The slider goes up to the
// parent, which already holds a FlowSliders collection, while the button is kept by the child it
// was given.
TEST_F(UiBridgesTest, ASliderRegistersIntoTheParentHoldingSlidersAndAButtonIntoItsOwnState) {
    auto parent = MakeState("Parent", 1, 1);
    // The entry's value is empty and is not used; adding it makes the parent a holder of
    // FlowSliders before the connector looks for one.
    parent->AddKeyedDynamicData("FlowSliders", "Other", std::any(), false);
    auto child = MakeState("Child", 1, 1, parent.get());
    Engine::GameObject& volume = Engine::GameObject::Create("Volume");
    volume.AddComponent<Engine::UI::Slider>();
    volume.AddComponent<VolumeConnector>().RegisterDynamicData(*child);
    Engine::GameObject& play = Engine::GameObject::Create("Play");
    play.AddComponent<Engine::UI::Button>();
    play.AddComponent<FlowButtonConnector>().RegisterDynamicData(*child);

    const DynamicDataKeyedPtr sliders = parent->GetDynamicDataKeyed("FlowSliders");
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders->count("Volume"), 1u);
    // The parent has no button collection, and registering the button on the child does not create
    // one there.
    EXPECT_EQ(parent->GetDynamicDataKeyed("FlowButtons"), nullptr);
    ASSERT_NE(child->GetDynamicDataKeyed("FlowButtons"), nullptr);
    EXPECT_EQ(child->GetDynamicDataKeyed("FlowButtons")->count("Play"), 1u);
}

}  // namespace
