/*
 * Provides the building blocks for tool panels: containers filled from child lists, a toggle, a
 * scaled heading and a list view. EListView wraps an engine list, creating rows through the item
 * factory and filling them through Bind, which gives each ListItemView its list, index and data.
 * Selection changes of the inner list are passed on through SelectionChanged.
 */
#include <imgui.h>

#include <Runtime/Exceptions.hpp>

#include "Vesk/Shared/PanelKitExtensions/EListView.hpp"
#include "Vesk/Shared/PanelKitExtensions/UiContainer.hpp"

namespace Vesk::Shared::PanelKitExtensions {

void UiContainer::SetPaddings(const TopRightBottomLeft& paddings) { PanelKitUtilities::WithPadding(*this, paddings); }

UiContainer& UiContainer::ChildrenToAdd(const Children children) {
    for (const std::shared_ptr<Engine::ToolElement>& child : children) {
        Add(child);
    }
    // Returning the container lets calls be chained.
    return *this;
}

void UiContainer::begin() const {
    throw Runtime::NotImplementedException(
        "Enumerator is added so we can use collection initialized and it should not be used");
}

LeftToggle::LeftToggle(std::string labelText) : Engine::ToolToggle(std::move(labelText)) {
    // Reversing the row swaps the order of the label and the toggle box, so the label's spacing
    // has to move to its left side as well.
    style.flexDirection = Engine::ToolStyle::FlexDirection::RowReverse;
    labelStyle.marginRight = 0.0f;
    labelStyle.marginLeft = 5.0f;
    labelStyle.minWidth = 50.0f;
    labelStyle.textAnchor = Engine::ToolStyle::TextAnchor::MiddleLeft;
}

Heading::Heading(std::string text, const char* styleClass, const float scale) : Engine::ToolLabel(std::move(text)), scale_(scale) {
    styleClasses.emplace_back(styleClass);
}

void Heading::Draw() {
    // The font scale belongs to the current ImGui window, not to one label, so it is set back to
    // 1.0 afterwards; otherwise later text in the window would be scaled too.
    ImGui::SetWindowFontScale(scale_);
    Engine::ToolLabel::Draw();
    ImGui::SetWindowFontScale(1.0f);
}

namespace ElementExtensions {
void AddRange(Engine::ToolGroup& root, const std::initializer_list<std::shared_ptr<Engine::ToolElement>> children) {
    for (const std::shared_ptr<Engine::ToolElement>& child : children) {
        root.Add(child);
    }
}
}  // namespace ElementExtensions

namespace PanelKitUtilities {
Engine::ToolGroup& PushChildrenToTheRight(Engine::ToolGroup& element) {
    // The first child carries the margin, so an empty group has nothing to push and is rejected.
    if (element.childCount() == 0) {
        throw Runtime::InvalidOperationException("Sequence contains no elements");
    }
    // An automatic left margin takes up the free space in front of the first child, which moves it
    // and the siblings after it to the right.
    element.child(0).style.marginLeftAuto = true;
    return element;
}
}  // namespace PanelKitUtilities

std::shared_ptr<EListView> EListView::Make(ItemFactory itemFactory) {
    // Shared ownership is required because Bind calls weak_from_this, which yields an empty
    // pointer when no shared_ptr owns the list.
    return std::shared_ptr<EListView>(new EListView(std::move(itemFactory)));
}

EListView::EListView(ItemFactory itemFactory) : listView_(std::make_shared<Engine::ToolListView>()) {
    PanelKitUtilities::WithFlex(*listView_, 1.0f);
    listView_->style.flexDirection = Engine::ToolStyle::FlexDirection::Column;
    Add(listView_);
    // Without a factory, makeItem keeps whatever the list view set for itself.
    if (itemFactory) {
        listView_->makeItem = [itemFactory = std::move(itemFactory)] {
            return std::static_pointer_cast<Engine::ToolElement>(itemFactory());
        };
    }
    listView_->bindItem = [this](Engine::ToolElement& item, const int index) { Bind(item, index); };
    listView_->onSelectionChange.AddListener([this] { SelectionChanged.Invoke(); });
}

void EListView::Bind(Engine::ToolElement& item, const int index) {
    // Rows of other types are left alone, so a custom factory may return elements that are not
    // ListItemView.
    auto* const view = dynamic_cast<ListItemView*>(&item);
    if (view == nullptr) {
        return;
    }
    // The row refers back weakly, so it does not keep its list alive. All three fields are set
    // before OnDataChanged, which can therefore read the list, index and data of the new binding.
    view->parentList_ = weak_from_this();
    view->listIndex_ = index;
    view->data_ = (*DataSource())[static_cast<std::size_t>(index)];
    view->OnDataChanged();
}

const std::any& EListView::SelectedData() const {
    const Source& source = DataSource();
    const std::int32_t index = SelectedIndex();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number. A missing source and an index left over from a longer source are refused as well.
    if (!source || index < 0 || static_cast<std::size_t>(index) >= source->size()) {
        throw Runtime::ArgumentOutOfRangeException(
            "Index was out of range. Must be non-negative and less than the size of the collection.", "index");
    }
    return (*source)[static_cast<std::size_t>(index)];
}

Common::DataStructures::Orientation EListView::Orientation() const noexcept {
    const auto direction = listView_->style.flexDirection;
    // Both row directions count as horizontal, so a reversed direction is reported but not
    // preserved: setting the returned orientation again gives the plain one.
    return direction == Engine::ToolStyle::FlexDirection::Row || direction == Engine::ToolStyle::FlexDirection::RowReverse
               ? Common::DataStructures::Orientation::Horizontal
               : Common::DataStructures::Orientation::Vertical;
}

void EListView::SetOrientation(const Common::DataStructures::Orientation orientation) {
    listView_->style.flexDirection = orientation == Common::DataStructures::Orientation::Horizontal
                                         ? Engine::ToolStyle::FlexDirection::Row
                                         : Engine::ToolStyle::FlexDirection::Column;
}

}  // namespace Vesk::Shared::PanelKitExtensions
