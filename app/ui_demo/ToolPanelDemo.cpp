// The kit's tool-panel widgets in a real (offscreen) window: a heading, a row with a
// left toggle pushed against a spacer, and a list view of bound rows with one selected,
// written as a screenshot.
#include "ToolPanelDemo.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <Engine/EngineLoop.hpp>
#include <Engine/GlesRenderBackend.hpp>
#include <Engine/ToolPanel.hpp>
#include <Engine/UI/UiSystem.hpp>
#include <Engine/Window.hpp>

#include "Vesk/Shared/PanelKitExtensions/EListView.hpp"
#include "Vesk/Shared/PanelKitExtensions/UiContainer.hpp"

namespace {

using namespace Vesk::Shared::PanelKitExtensions;

// Fills a list view with five sample levels and captures it once the layout has settled. The data
// goes to the list as one shared, constant vector; the list makes its rows through a factory, and
// each row turns its level into text when it is bound. The caller keeps both the panel and the
// list, the first to remove it and the second to report the selection. Removal goes in the reverse
// order of the setup, with the engine reset last.
struct Level {
    std::string name;
    int pieces;
    // Compares by value, so a freshly built Level can stand for the one in the list when the
    // selection is set.
    bool operator==(const Level&) const = default;
};

// One row: the level's name on the left, its piece count pushed to the right.
class LevelRow final : public ListItemViewOf<Level> {
public:
    LevelRow() {
        // Wrapped text would wrap at the row's end once pushed right.
        name_->wrap = false;
        pieces_->wrap = false;
        SetDirection(Direction::Row);
        PanelKitUtilities::WithPadding(*this, 6, 3);
        ChildrenToAdd({name_, FlexibleSpace::Make(), pieces_});
    }
    // The index counts from 0 and the label from 1, so index 2 reads "3. Crowded tray".
    void OnDataChanged() override {
        const Level level = TypedData();
        name_->text = std::to_string(ListIndex() + 1) + ". " + level.name;
        pieces_->text = std::to_string(level.pieces) + " pieces";
        // Both colours are set each time, so a row bound to new data doesn't keep the old one.
        // Counts of 66 and 81 come out orange, 45 stays white, and so would exactly 60.
        pieces_->color = level.pieces > 60 ? Engine::UI::Color(1.0f, 0.6f, 0.3f, 1.0f) : Engine::UI::Color::White();
    }

private:
    std::shared_ptr<Engine::ToolLabel> name_ = std::make_shared<Engine::ToolLabel>();
    std::shared_ptr<Engine::ToolLabel> pieces_ = std::make_shared<Engine::ToolLabel>();
};

// The panel is returned and the list comes back through the argument, which is overwritten.
std::shared_ptr<Engine::ToolPanel> BuildPanel(std::shared_ptr<EListViewOf<Level>>& list) {
    auto panel = Engine::ToolPanels::Add("Levels");
    panel->initialPosition = {40.0f, 40.0f};
    panel->initialSize = {460.0f, 330.0f};
    panel->Add(std::make_shared<H2>("Level list"));
    auto options = std::make_shared<HGroup>(
        UiContainer::Children{std::make_shared<LeftToggle>("Show locked"), FlexibleSpace::Make(),
                              std::make_shared<Engine::ToolButton>("Reload")});
    PanelKitUtilities::WithVerticalPadding(*options, 4);
    panel->Add(options);
    // A factory and not a single row, because each visible entry needs its own view.
    list = EListViewOf<Level>::Make([] { return std::make_shared<LevelRow>(); });
    PanelKitUtilities::WithPadding(*list, 2, 4);
    list->SetTypedDataSource(std::make_shared<const std::vector<Level>>(std::vector<Level>{
        {"First steps", 18}, {"Three of a kind", 30}, {"Crowded tray", 45}, {"Hunter's pile", 66}, {"Fever", 81}}));
    // Equal to the third entry, so the selected index should print as 2. It is set after the data
    // source, which it is looked up in.
    list->SetSelectedData(Level{"Crowded tray", 45});
    panel->Add(list);
    return panel;
}

}  // namespace

int RunToolPanelScreenshot(const std::string& path) {
    Engine::WindowOptions options;
    options.offscreen = true;
    options.width = 540;
    options.height = 420;
    options.vsync = false;
    Engine::Window window(options);
    window.Install();
    Engine::UI::UiSystem::Install();
    std::shared_ptr<EListViewOf<Level>> list;
    const auto panel = BuildPanel(list);
    // Gives layout and row binding a few frames before the picture is requested.
    Engine::StepFrames(3, 1.0f / 60.0f);
    window.RequestScreenshot(path);
    Engine::StepFrames(1, 1.0f / 60.0f);
    const bool ok = window.lastScreenshotResult().value_or(false);
    // Printed before the teardown below, since it still reads the list and the renderer's error.
    std::printf("tool panel: %zu rows, selected %d (%s); screenshot %s: %s\n", list->DataSource()->size(),
                list->SelectedIndex(), list->TypedSelectedData().name.c_str(), path.c_str(),
                ok ? "written" : window.renderer().lastError().c_str());
    Engine::ToolPanels::Remove(*panel);
    Engine::UI::UiSystem::Uninstall();
    window.Uninstall();
    Engine::Reset();
    return ok ? 0 : 1;
}
