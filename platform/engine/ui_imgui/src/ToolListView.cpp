/*
 * Shows a list whose item elements come from callbacks, and turns mouse clicks into a selection.
 * Setting a source only marks the list dirty; the next Draw makes and binds the elements through
 * RefreshItems before it paints, so the drawn items and the selected index agree with the source.
 * A click ends in SetSelectedIndex, the same path code uses, so both raise the same event.
 */
#include "Engine/ToolListView.hpp"

#include <imgui.h>

namespace Engine {

void ToolListView::SetItemsSource(ItemsSource source) {
    itemsSource_ = std::move(source);
    dirty_ = true;
}

void ToolListView::SetSelectedIndex(const int index) {
    const int count = itemsSource_ ? static_cast<int>(itemsSource_->size()) : 0;
    // Anything outside the source becomes -1, no selection: with 3 items, 3 and -5 both give -1.
    const int next = index >= 0 && index < count ? index : -1;
    if (next == selectedIndex_) {
        return;
    }
    selectedIndex_ = next;
    onSelectionChange.Invoke();
}

void ToolListView::RefreshItems() {
    if (!dirty_) {
        return;
    }
    // Cleared before the callbacks run, so a callback that sets a new source leaves the list dirty
    // for the next refresh.
    dirty_ = false;
    const std::size_t count = itemsSource_ ? itemsSource_->size() : 0;
    items_.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Elements from earlier refreshes are reused and merely bound again; makeItem runs for
        // empty slots alone.
        if (!items_[i] && makeItem) {
            items_[i] = makeItem();
        }
        if (items_[i] && bindItem) {
            bindItem(*items_[i], static_cast<int>(i));
        }
    }
    if (selectedIndex_ >= static_cast<int>(count)) {
        SetSelectedIndex(-1);
    }
}

// Items draw on the front channel and the selection highlight behind them, so the
// highlight can be sized to the item after it was drawn.
void ToolListView::Draw() {
    RefreshItems();
    const bool row = style.flexDirection == ToolStyle::FlexDirection::Row ||
                     style.flexDirection == ToolStyle::FlexDirection::RowReverse;
    ImDrawList* const drawList = ImGui::GetWindowDrawList();
    itemRects_.assign(items_.size(), {});
    ImGui::BeginGroup();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i] || !items_[i]->visible) {
            continue;
        }
        if (row && i > 0) {
            ImGui::SameLine();
        }
        ImGui::PushID(static_cast<int>(i));
        drawList->ChannelsSplit(2);
        drawList->ChannelsSetCurrent(1);
        ImGui::BeginGroup();
        items_[i]->Draw();
        ImGui::EndGroup();
        const ImVec2 min = ImGui::GetItemRectMin();
        // In a column the highlight and click area span the available width, in a row just the
        // item.
        const ImVec2 max(row ? ImGui::GetItemRectMax().x : min.x + ImGui::GetContentRegionAvail().x,
                         ImGui::GetItemRectMax().y);
        itemRects_[i] = {Vector2(min.x, min.y), Vector2(max.x, max.y)};
        const bool hovered = ImGui::IsMouseHoveringRect(min, max);
        drawList->ChannelsSetCurrent(0);
        if (static_cast<int>(i) == selectedIndex_) {
            drawList->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_Header));
        } else if (hovered) {
            drawList->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_HeaderHovered, 0.5f));
        }
        drawList->ChannelsMerge();
        // The highlight is already painted here, so a new selection shows from the next frame.
        if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            SetSelectedIndex(static_cast<int>(i));
        }
        ImGui::PopID();
    }
    ImGui::EndGroup();
}

}  // namespace Engine
