/*
 * Exercises the list view, the box values, the containers and the styling helpers of the panel
 * kit, first through plain calls and at the end through ImGui frames. The list tests share one
 * builder function, which makes a three-name list whose rows write what they were bound to into a
 * journal. That journal is static and outlives a test, so the test that reads it clears it first.
 * The last test alone creates an ImGui context and destroys it again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <imgui.h>

#include <Engine/ToolPanel.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Vesk/Shared/PanelKitExtensions/EListView.hpp"
#include "Vesk/Shared/PanelKitExtensions/UiContainer.hpp"

using namespace Vesk::Shared::PanelKitExtensions;
using Vesk::Shared::Common::DataStructures::Orientation;

namespace {

// The factory that makes the rows takes no arguments and hands them no log, so they reach this one
// through a function-local static, built on first use.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class NameRow final : public ListItemViewOf<std::string> {
public:
    NameRow() : label_(std::make_shared<Engine::ToolLabel>()) { Add(label_); }
    // Reads the index and the parent list along with the data, so a list that set either of them
    // after this call would leave a wrong entry. The second name gives "li@1 in list".
    void OnDataChanged() override {
        label_->text = TypedData();
        const auto parent = ParentList();
        Journal().push_back(TypedData() + "@" + std::to_string(ListIndex()) + (parent ? " in list" : " alone"));
    }

private:
    std::shared_ptr<Engine::ToolLabel> label_;
};

std::shared_ptr<EListViewOf<std::string>> MakeList() {
    auto list = EListViewOf<std::string>::Make([] { return std::make_shared<NameRow>(); });
    // The source is shared as a pointer to a const vector, so the list cannot change the names
    // through it.
    list->SetTypedDataSource(std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"ana", "li", "bo"}));
    return list;
}

TEST(TopRightBottomLeft, APairIsHorizontalThenVertical) {
    const TopRightBottomLeft pair(4, 8);
    EXPECT_EQ(pair.Left, 4);
    EXPECT_EQ(pair.Right, 4);
    EXPECT_EQ(pair.Top, 8);
    EXPECT_EQ(pair.Bottom, 8);
    // Copy initialisation from a float compiles only while the one-number constructor is not
    // explicit.
    const TopRightBottomLeft one = 3.0f;
    EXPECT_EQ(one.Left, 3);
    // Four numbers go clockwise from the top: 1 top, 2 right, 3 bottom, 4 left.
    const TopRightBottomLeft four(1, 2, 3, 4);
    EXPECT_EQ(four.Right, 2);
    EXPECT_EQ(four.Left, 4);
}

TEST(EListView, BindingSetsListIndexAndDataBeforeOnDataChangedOnce) {
    Journal().clear();
    const auto list = MakeList();
    list->ListView().RefreshItems();
    // ElementsAre fixes the count as well as the order, so a row bound twice fails here just like
    // a row left out.
    EXPECT_THAT(Journal(), ::testing::ElementsAre("ana@0 in list", "li@1 in list", "bo@2 in list"));
    const auto& row = dynamic_cast<const NameRow&>(*list->ListView().items()[1]);
    EXPECT_EQ(row.ParentList().get(), list.get());
}

TEST(EListView, OrientationFollowsTheListsDirection) {
    const auto list = MakeList();
    EXPECT_EQ(list->Orientation(), Orientation::Vertical);
    list->SetOrientation(Orientation::Horizontal);
    EXPECT_EQ(list->Orientation(), Orientation::Horizontal);
    EXPECT_EQ(list->ListView().style.flexGrow, 1.0f);
}

TEST(EListView, SelectingDataNotInTheSourceClearsTheSelection) {
    const auto list = MakeList();
    int changes = 0;
    list->SelectionChanged.Add([&changes] { ++changes; });
    list->SetSelectedData("li");
    EXPECT_EQ(list->SelectedIndex(), 1);
    EXPECT_EQ(list->TypedSelectedData(), "li");
    // An unknown value is no error. The index goes from 1 to -1, which counts as a change and
    // makes two notifications in all; reading the selected data at -1 is what throws.
    list->SetSelectedData("zed");
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(list->SelectedData(), Runtime::ArgumentOutOfRangeException);
}

TEST(EListView, ATypedReadOfAnotherKindOfSourceIsAnInvalidCast) {
    const auto list = MakeList();
    // A source of another element type is accepted when it is set, and the mismatch shows only at
    // the typed read. A null source passes that read and comes back as null.
    list->SetDataSource(std::make_shared<const std::vector<std::any>>(std::vector<std::any>{std::any(3)}));
    EXPECT_THROW(list->TypedDataSource(), Runtime::InvalidCastException);
    list->SetDataSource(nullptr);
    EXPECT_EQ(list->TypedDataSource(), nullptr);
}

TEST(UiContainer, ChildrenAreListedWhereTheContainerIsMadeAndNeverEnumerated) {
    const auto title = std::make_shared<H1>("Title");
    const auto close = std::make_shared<Engine::ToolButton>("x");
    HGroup row({title, FlexibleSpace::Make(), close});
    EXPECT_EQ(row.childCount(), 3U);
    EXPECT_EQ(row.direction, Engine::ToolGroup::Direction::Row);
    EXPECT_THAT(title->styleClasses, ::testing::ElementsAre("H1"));
    try {
        row.begin();
        // Reached only if begin() did not throw. FAIL also leaves the test body, so the checks
        // after the catch would be skipped.
        FAIL() << "no error";
    } catch (const Runtime::NotImplementedException& error) {
        EXPECT_STREQ(error.what(), "Enumerator is added so we can use collection initialized and it should not be used");
    }
    // The first child gets the automatic left margin. An empty group has no child to carry it,
    // hence the exception further down.
    PanelKitUtilities::PushChildrenToTheRight(row);
    EXPECT_TRUE(row.child(0).style.marginLeftAuto);
    VGroup empty;
    EXPECT_THROW(PanelKitUtilities::PushChildrenToTheRight(empty), Runtime::InvalidOperationException);
}

TEST(PanelKitUtilities, StylingChainsAndVisibilityRemovesFromLayout) {
    VGroup group;
    // WithPadding returns the group, so the calls nest: 2 for the sides and 6 for top and bottom
    // are set first, then 9 replaces the left side and the right keeps its 2.
    PanelKitUtilities::WithLeftPadding(PanelKitUtilities::WithPadding(group, 2, 6), 9);
    EXPECT_EQ(group.style.paddingLeft, 9);
    EXPECT_EQ(group.style.paddingRight, 2);
    EXPECT_EQ(group.style.paddingTop, 6);
    PanelKitUtilities::SetVisibility(group, false);
    EXPECT_FALSE(group.visible);
    PanelKitUtilities::SetVisibility(group, true);
    EXPECT_TRUE(group.visible);
    group.SetShouldFlex(true);
    EXPECT_EQ(group.style.flexGrow, 1.0f);
    const LeftToggle toggle("Muted");
    EXPECT_EQ(toggle.labelStyle.marginLeft, 5.0f);
    EXPECT_EQ(toggle.labelStyle.minWidth, 50.0f);
}

// A headless ImGui frame: the list draws its rows, and a click on the second row
// selects it.
TEST(EListView, AClickOnARowSelectsIt) {
    // ImGui keeps its current context in a global, so this comes before GetIO and is matched by
    // DestroyContext at the end.
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(400, 300);
    // Without a file name ImGui neither loads nor saves window settings, so an earlier run cannot
    // move the rows.
    io.IniFilename = nullptr;
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    // No renderer backend is here to build the font atlas, so this call does it before the first
    // NewFrame. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    auto panel = std::make_shared<Engine::ToolPanel>("Names");
    panel->initialPosition = {0, 0};
    const auto list = MakeList();
    panel->Add(list);
    ImVec2 secondRow{};
    // The row's rectangle is known only after a draw, so frame 0 runs with the mouse at the
    // origin. Frame 1 moves it to the middle of row 1, frame 2 presses the button and frame 3
    // releases it, which completes the click.
    for (int frame = 0; frame < 4; ++frame) {
        io.MousePos = secondRow;
        io.MouseDown[0] = frame == 2;
        ImGui::NewFrame();
        panel->Draw();
        ImGui::Render();
        const auto [min, max] = list->ListView().itemRect(1);
        secondRow = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
    }
    EXPECT_EQ(list->SelectedIndex(), 1);
    ImGui::DestroyContext();
}

}  // namespace
