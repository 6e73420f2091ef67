#pragma once
// A tool-panel list: one item element per entry of its source, made by makeItem and
// filled by bindItem, drawn as a column (or a row); clicking an item selects it.
//
//   auto& list = panel->Add<ToolListView>();
//   list.makeItem = [] { return std::make_shared<ToolLabel>(); };
//   list.bindItem = [&](ToolElement& item, int i) { ... };
//   list.SetItemsSource(std::make_shared<const std::vector<std::any>>(rows));
#include <any>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Engine/ToolPanel.hpp"

namespace Engine {

class ToolListView : public ToolElement {
public:
    using ItemsSource = std::shared_ptr<const std::vector<std::any>>;

    std::function<std::shared_ptr<ToolElement>()> makeItem;
    std::function<void(ToolElement& item, int index)> bindItem;
    // Raised when the selected index changes, by a click or by SetSelectedIndex.
    UI::UIEvent<> onSelectionChange;

    const ItemsSource& itemsSource() const noexcept { return itemsSource_; }
    // Items are made and bound again at the next draw.
    void SetItemsSource(ItemsSource source);
    void Rebuild() { dirty_ = true; }

    // -1 when nothing is selected.
    int selectedIndex() const noexcept { return selectedIndex_; }
    // Out of range clears the selection.
    void SetSelectedIndex(int index);

    // The item elements as last bound (tests and drawing).
    const std::vector<std::shared_ptr<ToolElement>>& items() const noexcept { return items_; }
    // Where item i was last drawn (top-left, bottom-right), in ImGui pixels.
    std::pair<Vector2, Vector2> itemRect(std::size_t index) const { return itemRects_.at(index); }
    // Makes and binds the items now when the source changed.
    void RefreshItems();

    void Draw() override;

private:
    ItemsSource itemsSource_;
    std::vector<std::shared_ptr<ToolElement>> items_;
    std::vector<std::pair<Vector2, Vector2>> itemRects_;
    int selectedIndex_ = -1;
    bool dirty_ = true;
};

}  // namespace Engine
