/*
 * Shows the chosen option in a caption and opens a list of buttons to choose another. The state is
 * options_ and value_; the methods that change them call RefreshShownValue to bring the caption
 * into line. Show builds a click blocker and the list under the root canvas, and Hide destroys
 * both through their handles, whether an item, the blocker or the dropdown itself was clicked.
 */
#include "Engine/UI/Dropdown.hpp"

#include <algorithm>

#include <Engine/GameObject.hpp>

#include "Engine/UI/Button.hpp"
#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/RaycastBlocker.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/UiObjects.hpp"

namespace Engine::UI {

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Clamps the old index to the new options. Set returns early when the index is unchanged, yet
    // the text behind it may differ, hence the separate refresh below.
    Set(value_, false);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        options_.push_back(OptionData{text, nullptr});
    }
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    // Written directly rather than through Set, so onValueChanged does not fire.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(const int value, const bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0; with none, last stays 0 so that the clamp
    // range is valid.
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    const int next = std::clamp(value, 0, last);
    if (next == value_) {
        return;
    }
    // Value and caption are updated before the listeners run, so they see the new state.
    value_ = next;
    RefreshShownValue();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::RefreshShownValue() {
    const OptionData* const shown =
        value_ >= 0 && value_ < static_cast<int>(options_.size()) ? &options_[static_cast<std::size_t>(value_)] : nullptr;
    if (captionText_) {
        captionText_->SetText(shown != nullptr ? shown->text : std::string());
    }
    if (captionImage_) {
        captionImage_->SetSprite(shown != nullptr ? shown->image : nullptr);
        captionImage_->SetEnabled(shown != nullptr && shown->image != nullptr);
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActive() || !IsInteractable()) {
        return;
    }
    Canvas* const canvas = GetComponentInParent<Canvas>();
    RectTransform* const self = GetRectTransform(*this);
    if (canvas == nullptr || self == nullptr) {
        return;
    }
    RectTransform& root = canvas->rootCanvas().rectTransform();
    // A blocker over the whole canvas closes the list on a click outside it.
    RaycastBlocker& blocker = RaycastBlocker::CreateFullScreen(root, "Blocker");
    // Created before the list, so the list lies above it and gets the clicks on its items.
    blocker_ = Ref<GameObject>(&blocker.gameObject());
    GameObject& blockerObject = blocker.gameObject();
    Button& blockerButton = blockerObject.AddComponent<Button>();
    blockerButton.onClick.AddListener([this] { Hide(); });

    // The list: one button per option, under the dropdown's bottom edge, placed in the
    // root canvas so it draws over everything.
    GameObject& list = CreateUiObject("Dropdown List", &root);
    list_ = Ref<GameObject>(&list);
    RectTransform& listRect = *GetRectTransform(list);
    const Rect own = self->rect();
    const float height = itemHeight * static_cast<float>(options_.size());
    // The list is not a child of the dropdown, so the corner is converted through world space into
    // the root's local space.
    const Vector3 bottomLeft = root.InverseTransformPoint(self->TransformPoint(Vector3(own.xMin(), own.yMin(), 0.0f)));
    // A top-left pivot makes the list hang down from that corner.
    listRect.SetPivot(Vector2(0.0f, 1.0f));
    listRect.SetRectDrivenBy(Vector2(0.5f), Vector2(0.5f), Vector2(bottomLeft), Vector2(own.width, height));
    Image& background = list.AddComponent<Image>();
    background.SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));

    for (std::size_t i = 0; i < options_.size(); ++i) {
        GameObject& item = CreateUiObject("Item " + std::to_string(i) + ": " + options_[i].text, &listRect);
        RectTransform& itemRect = *GetRectTransform(item);
        itemRect.SetPivot(Vector2(0.5f, 1.0f));
        // Each item spans the list's width and is pinned to its top edge: with itemHeight 30, item
        // 2 starts at -60.
        itemRect.SetRectDrivenBy(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f),
                                 Vector2(0.0f, -itemHeight * static_cast<float>(i)), Vector2(0.0f, itemHeight));
        Image& itemBackground = item.AddComponent<Image>();
        itemBackground.SetColor(static_cast<int>(i) == value_ ? Color(0.85f, 0.9f, 1.0f, 1.0f) : Color::White());
        Button& itemButton = item.AddComponent<Button>();
        itemButton.SetTargetGraphic(&itemBackground);
        // Captured by value, since the listener runs long after the loop has ended.
        const int index = static_cast<int>(i);
        itemButton.onClick.AddListener([this, index] {
            // Closes the list first, so whatever SetValue triggers finds the dropdown already
            // collapsed.
            Hide();
            SetValue(index);
        });
        GameObject& label = CreateUiObject("Item Label", &itemRect);
        Stretch(*GetRectTransform(label));
        GetRectTransform(label)->SetOffsetMin(Vector2(10.0f, 0.0f));
        Text& labelText = label.AddComponent<Text>();
        labelText.SetText(options_[i].text);
        labelText.SetFontSize(itemFontSize);
        labelText.SetAlignment(TextAnchor::MiddleLeft);
        labelText.SetRaycastTarget(false);
    }
}

void Dropdown::Hide() {
    if (list_) {
        Object::Destroy(list_.Get());
    }
    if (blocker_) {
        Object::Destroy(blocker_.Get());
    }
    // Emptying the handles at once makes a repeated Hide harmless, such as the one from OnDisable.
    list_.Reset();
    blocker_.Reset();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::OnDisable() {
    // The list and blocker belong to the root canvas, so disabling the dropdown would otherwise
    // leave them on screen.
    Hide();
    Selectable::OnDisable();
}

}  // namespace Engine::UI
