// The remote page's widget markup: one view per widget kind, groups as collapsers, and
// every declared or stored text escaped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/EngineLoop.hpp"
#include "Engine/PlayerPrefs.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDButton.hpp"
#include "Vesk/VeskConsole/Console/Attributes/CMDValueWidgets.hpp"
#include "Vesk/VeskConsole/Console/CMD.hpp"

using namespace Vesk::VeskConsole;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Supplies a widget of each kind tested here, with order numbers 0 to 6 that are also the indices
// given to ViewOf and the ids expected in the markup. The button's caption and the note hold
// characters with a meaning in HTML, to show that declared and stored texts are both escaped.
class MarkupTools {
public:
    bool godMode = true;
    float speed = 1.5f;
    int lives = 3;
    int coins = 7;
    std::string mode = "b";
    std::string note = "<script>x</script>";
    void Reset() {}
    std::vector<std::string> Modes() { return {"a", "b"}; }
    static void DescribeConsole(TypeBuilder<MarkupTools>& type) {
        // Has no widget and so takes no index; the dropdown calls it by name for its options.
        type.Method("Modes", &MarkupTools::Modes);
        type.Method("Reset", &MarkupTools::Reset).With(CMDButton("Reset <all>", 0));
        type.Field("godMode", &MarkupTools::godMode).With(CMDToggle("God", 1, std::string("/Cheats/Life")));
        type.Field("speed", &MarkupTools::speed).With(CMDSlider(0.0f, 4.0f, "Speed", 2));
        type.Field("lives", &MarkupTools::lives).With(CMDSlider(0.0f, 9.0f, "Lives", 3));
        type.Field("mode", &MarkupTools::mode).With(CMDDropdown("Mode", std::string("Modes"), 4));
        type.Field("note", &MarkupTools::note).With(CMDInputField("Note", 5));
        type.Field("coins", &MarkupTools::coins).With(CMDLabel("Coins", 6));
    }
};

// Views are switched on through a static flag, so TearDown switches them off again for the tests
// that follow. The tools object is a member of the fixture and outlives TearDown, which matters
// because the console reads its fields while it is registered.
class WidgetMarkupTest : public ::testing::Test {
protected:
    void SetUp() override {
        CMDWidget::SetViewsEnabled(true);
        CMD::Instance().AddCommandsFromObject(&tools);
    }
    void TearDown() override {
        CMDWidget::SetViewsEnabled(false);
        CMD::ResetForTests();
        ConsoleTypes::ResetForTests();
        Engine::PlayerPrefs::DeleteAll();
        Engine::Reset();
    }
    // The index counts widgets in one flat list: the toggle is number 1 although it sits two
    // groups deep.
    std::string ViewOf(std::size_t index) {
        CommandWidgetsManager& widgets = *CMD::Instance().Widgets();
        return widgets.Widgets()[index]->GetHTMLView(widgets);
    }
    MarkupTools tools;
};

}  // namespace

TEST_F(WidgetMarkupTest, EachKindHasItsViewWithTheWidgetIdAndCurrentValue) {
    EXPECT_EQ(ViewOf(0),
              "<button style=\"background-color:#47bdec\" onclick=\"runCommandButton(0)\" class=\"commandBtn\"> "
              "Reset &lt;all&gt; </button>");
    EXPECT_EQ(ViewOf(1),
              "<div class=\"checkbox-container\"><input type=\"checkbox\" id=\"checkBox1\" checked "
              "onclick=\"checkBoxClicked(1, this)\" class=\"checkbox\"><b>God</b></div>");
    EXPECT_EQ(ViewOf(2),
              "<div class=\"slider-container\">&nbsp&nbsp&nbsp<b>Speed:</b> <span id=\"sliderValue2\">1.5</span>"
              "<input type=\"range\" min=\"0\" max=\"4\" value=\"1.5\" step=\"0.001\" id=\"slider2\" "
              "class=\"slider-color\" onchange='sliderChanged(2, this, \"sliderValue2\")'></div>");
    // The range of this slider is declared with floats as well, but its member is an int, so it
    // moves in whole steps instead of 0.001.
    EXPECT_THAT(ViewOf(3), HasSubstr("value=\"3\" step=1 id=\"slider3\""));
    // The option values are indices, and "b" at index 1 is marked as selected because the member
    // holds it.
    EXPECT_EQ(ViewOf(4),
              "<div class=\"dropdown-container\">&nbsp&nbsp&nbsp<b>Mode:</b> <select class=\"dropdown\" "
              "onchange=\"dropdownChanged(4,this)\"><option value=\"0\">a</option><option value=\"1\" "
              "selected>b</option></select></div>");
    EXPECT_EQ(ViewOf(6), "<div class=\"label-container\">&nbsp&nbsp&nbsp<b>Coins:</b> 7</div>");
}

TEST_F(WidgetMarkupTest, AStoredValueIsShownAsTextNeverAsMarkup) {
    const std::string input = ViewOf(5);
    EXPECT_EQ(input,
              "<div class=\"input-container\"><b>Note:</b><input id=\"inputValue5\" type=\"text\" "
              "value=\"&lt;script&gt;x&lt;/script&gt;\" oninput=\"inputFieldChanged(5, this)\"></div>");
    // A bare quote would end the value attribute and turn the rest into an event handler; as
    // &quot; it stays inside the value. The second view shows the new text without registering
    // again, so the member is read on each call.
    tools.note = "\" onfocus=\"alert(1)";
    EXPECT_THAT(ViewOf(5), HasSubstr("value=\"&quot; onfocus=&quot;alert(1)\""));
}

TEST_F(WidgetMarkupTest, GroupsWrapTheirChildrenInACollapsedContainerAndHiddenWidgetsShowNothing) {
    const std::string page = CMD::Instance().Widgets()->BuildHTMLView();
    // The target in the button and the id of the container must be the same, here "Cheats"
    // followed by "Target", or the button would open nothing. The Life button comes directly
    // inside that container, which shows the nesting.
    EXPECT_THAT(page, HasSubstr("<button class='commandBtn collapser' type='button' caption='Cheats' "
                                "data-toggle='collapse' data-target='#CheatsTarget' aria-expanded='false'>[Cheats]"
                                "</button><div class='groupContainer collapse' id='CheatsTarget'><div "
                                "class='commandGroup'><button class='commandBtn collapser' type='button' "
                                "caption='Life'"));
    EXPECT_THAT(page, HasSubstr("id=\"checkBox1\""));
    // The flag is looked at when the page is built, so widgets registered earlier vanish as well,
    // and their groups leave no empty frames behind.
    CMDWidget::SetViewsEnabled(false);
    EXPECT_EQ(CMD::Instance().Widgets()->BuildHTMLView(), "");
}
