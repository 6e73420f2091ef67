/*
 * Draws trees of retained tool elements through ImGui and reports the user's edits back.
 * ToolPanels holds the shared list of panels, and drawing goes down from a panel through
 * DrawChildren to each visible element. A widget hands ImGui its state, stores the result, then
 * invokes its callback and sends a ToolEvent that climbs the parent links to the root. Groups
 * share ownership of their children while children point back with a raw parent link, so removal,
 * clearing and destruction must cut that link.
 */
#include "Engine/ToolPanel.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include <Engine/UI/RichText.hpp>

namespace Engine {

namespace {

ImVec4 ToImVec4(const UI::Color& color) { return ImVec4(color.r, color.g, color.b, color.a); }

// Built on first use, so panels may be registered from other static initialisers. The ToolPanels
// functions work on this one list.
std::vector<std::shared_ptr<ToolPanel>>& Panels() {
    static std::vector<std::shared_ptr<ToolPanel>> panels;
    return panels;
}

}  // namespace

void ToolElement::SendEvent(const ToolEvent& event) {
    // The parent is read after the handler returns, so a handler that detaches the element ends
    // the climb there.
    for (ToolElement* element = this; element != nullptr; element = element->parent_) {
        element->HandleEvent(event);
    }
}

namespace {

// Detached for the element and everything below it, each sent from where it stands.
void SendDetached(ToolElement& element) {
    // Parents are announced before their children, and each event climbs on its own: a removed
    // group holding two labels sees three, its own and one per label.
    element.SendEvent(ToolEvent{ToolEvent::Kind::Detached, element});
    if (const auto* group = dynamic_cast<const ToolGroup*>(&element)) {
        for (std::size_t i = 0; i < group->childCount(); ++i) {
            SendDetached(group->child(i));
        }
    }
}

}  // namespace

// The address keeps two elements with equal labels apart. As the label is hashed too, changing it
// gives the widget a new ImGui identity, and state ImGui keeps under the old one is not carried
// over.
std::string ToolElement::ImGuiLabel(const std::string& label) const {
    // "label##address": ImGui shows the part before ## and hashes the whole.
    char suffix[32];
    std::snprintf(suffix, sizeof(suffix), "##%p", static_cast<const void*>(this));
    return label + suffix;
}

void ToolLabel::Draw() {
    const std::vector<UI::TextRun> runs = UI::ParseRichText(text, color);
    // Empty text still submits an empty item, so the label keeps its line. The "%s" below keeps
    // percent signs in the text literal. Wrapping applies to this single-run case.
    if (runs.size() <= 1) {
        ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(runs.empty() ? color : runs.front().color));
        if (wrap) {
            ImGui::TextWrapped("%s", runs.empty() ? "" : runs.front().text.c_str());
        } else {
            ImGui::TextUnformatted(runs.empty() ? "" : runs.front().text.c_str());
        }
        ImGui::PopStyleColor();
        return;
    }
    // Several colours: one text item per run on the same line.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (i > 0) {
            ImGui::SameLine(0.0f, 0.0f);
        }
        ImGui::PushStyleColor(ImGuiCol_Text, ToImVec4(runs[i].color));
        ImGui::TextUnformatted(runs[i].text.c_str());
        ImGui::PopStyleColor();
    }
}

void ToolButton::Draw() {
    if (!interactable) {
        ImGui::BeginDisabled();
    }
    const bool clicked = ImGui::Button(ImGuiLabel(label).c_str());
    if (!interactable) {
        ImGui::EndDisabled();
    }
    // Invoked after EndDisabled, so a handler may change interactable without unbalancing the
    // Begin/End pair.
    if (clicked && interactable) {
        onClick.Invoke();
    }
}

void ToolToggle::Draw() {
    bool value = isOn;
    if (ImGui::Checkbox(ImGuiLabel(label).c_str(), &value) && value != isOn) {
        // Stored before the callbacks, so listeners that read isOn see the new state.
        isOn = value;
        onValueChanged.Invoke(isOn);
        SendValueChanged<bool>();
    }
}

void ToolSlider::SetValueWithoutNotify(const float newValue) {
    // The bounds are put in order first because std::clamp requires low <= high: with minValue 10
    // and maxValue 0, a newValue of 12 gives 10.
    float clamped = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    value = wholeNumbers ? std::nearbyint(clamped) : clamped;
}

void ToolSlider::Draw() {
    float edited = value;
    bool changed = false;
    if (wholeNumbers) {
        int whole = static_cast<int>(std::nearbyint(value));
        changed = ImGui::SliderInt(ImGuiLabel(label).c_str(), &whole, static_cast<int>(minValue),
                                   static_cast<int>(maxValue));
        edited = static_cast<float>(whole);
    } else {
        changed = ImGui::SliderFloat(ImGuiLabel(label).c_str(), &edited, minValue, maxValue);
    }
    // Both tests matter. With wholeNumbers and a value of 2.4, edited becomes 2 without any input,
    // and changed keeps that rounding from being reported as an edit.
    if (changed && edited != value) {
        SetValueWithoutNotify(edited);
        onValueChanged.Invoke(value);
        SendValueChanged<float>();
    }
}

void ToolTextField::Draw() {
    if (focusRequested_) {
        // Focus goes to the next widget submitted, so this must come before the input field.
        ImGui::SetKeyboardFocusHere();
        focusRequested_ = false;
    }
    // ImGui edits text in place, and with EnterReturnsTrue the single-line field returns true on
    // Enter, not on each edit. Comparing with a copy is what detects typing.
    const std::string before = text;
    bool submitted = false;
    if (multiline) {
        ImGui::InputTextMultiline(ImGuiLabel(label).c_str(), &text);
    } else {
        submitted = ImGui::InputTextWithHint(ImGuiLabel(label).c_str(), hint.c_str(), &text,
                                             ImGuiInputTextFlags_EnterReturnsTrue);
    }
    if (text != before) {
        onValueChanged.Invoke(text);
        SendValueChanged<std::string>();
    }
    // The change is announced before the submit. A multiline field leaves submitted false, so
    // Enter there just adds a line.
    if (submitted) {
        onSubmit.Invoke(text);
        if (keepFocusOnSubmit) {
            // Takes effect at the next Draw, which gives the field focus again.
            focusRequested_ = true;
        }
    }
}

void ToolDropdown::Draw() {
    // An index outside options, such as -1, shows an empty preview.
    const char* const preview =
        value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)].c_str() : "";
    if (!ImGui::BeginCombo(ImGuiLabel(label).c_str(), preview)) {
        return;
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        const bool selected = static_cast<int>(i) == value;
        // The index follows the address in the hashed part, so two options with the same text stay
        // separate entries. Picking the current option reports nothing.
        if (ImGui::Selectable(ImGuiLabel(options[i]).append(std::to_string(i)).c_str(), selected) && !selected) {
            value = static_cast<int>(i);
            onValueChanged.Invoke(value);
            SendValueChanged<int>();
        }
    }
    ImGui::EndCombo();
}

ToolGroup::~ToolGroup() {
    for (const auto& child : children_) {
        // Children are shared and may outlive the group, so their raw link must not dangle. One
        // that has since been added to another group keeps its new parent.
        if (child->parent_ == this) {
            child->parent_ = nullptr;
        }
    }
}

// The element must not be null. It is not taken out of a group that already holds it; only its
// parent link moves here, which is why the other methods compare parent_ before cutting it.
void ToolGroup::Add(std::shared_ptr<ToolElement> element) {
    element->parent_ = this;
    children_.push_back(std::move(element));
}

bool ToolGroup::Remove(const ToolElement& element) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&element](const auto& child) { return child.get() == &element; });
    if (it == children_.end()) {
        return false;
    }
    // Kept alive while its removal is announced.
    const std::shared_ptr<ToolElement> removed = *it;
    SendDetached(*removed);
    if (removed->parent_ == this) {
        removed->parent_ = nullptr;
    }
    // Looked up again because the handlers may have changed children_, which would invalidate the
    // first iterator.
    const auto still = std::find(children_.begin(), children_.end(), removed);
    if (still != children_.end()) {
        children_.erase(still);
    }
    return true;
}

void ToolGroup::Clear() {
    // Moved to a local list, so handlers find the group already empty and may add to it, while the
    // old children stay alive until their events are sent.
    const std::vector<std::shared_ptr<ToolElement>> removed = std::move(children_);
    children_.clear();
    for (const auto& child : removed) {
        // Announced from where it stood: the link is cut only after the event.
        SendDetached(*child);
        if (child->parent_ == this) {
            child->parent_ = nullptr;
        }
    }
}

// In a row, an element that flexes (a spacer) or has an automatic left margin takes the
// room the elements after it leave free, measured from their widths in the last frame
// (ImGui lays out in one pass).
void ToolGroup::DrawChildren() {
    // A snapshot: an element's event may add or remove siblings.
    const std::vector<std::shared_ptr<ToolElement>> snapshot = children_;
    const bool row = direction == Direction::Row;
    // Widths are kept by position, with 0 for new places, so after children are added or removed
    // the free room can be off for one frame.
    lastWidths_.resize(snapshot.size(), 0.0f);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    bool first = true;
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        const auto& child = snapshot[i];
        if (!child->visible) {
            continue;
        }
        // Tests first rather than the index, so hidden leading children do not cause a SameLine.
        if (row && !first) {
            ImGui::SameLine();
        }
        const bool takesFreeRoom = row && (child->style.flexGrow > 0.0f || child->style.marginLeftAuto);
        if (takesFreeRoom) {
            float after = 0.0f;
            for (std::size_t j = i + 1; j < snapshot.size(); ++j) {
                after += snapshot[j]->visible ? lastWidths_[j] + spacing : 0.0f;
            }
            const float ownWidth = child->style.marginLeftAuto ? lastWidths_[i] : 0.0f;
            // With 300 pixels available, one 80-pixel button after a spacer and a spacing of 8,
            // after is 88 and the spacer gets 212. An element with an automatic margin also gives
            // up its own last width, as it is drawn after the gap.
            const float freeRoom = ImGui::GetContentRegionAvail().x - after - ownWidth - style.paddingRight;
            if (freeRoom > 0.0f) {
                ImGui::Dummy(ImVec2(freeRoom, 0.0f));
                ImGui::SameLine(0.0f, 0.0f);
            }
        }
        ImGui::PushID(child.get());
        // The group turns whatever the child draws into a single item, so the rectangle read below
        // covers the whole child.
        ImGui::BeginGroup();
        child->Draw();
        ImGui::EndGroup();
        ImGui::PopID();
        lastWidths_[i] = ImGui::GetItemRectSize().x;
        first = false;
    }
}

// Paddings and a fixed size: the group's content is inset, and the group takes at least
// the size asked for.
void ToolGroup::Draw() {
    ImGui::BeginGroup();
    const ImVec2 start = ImGui::GetCursorPos();
    if (style.paddingTop > 0.0f) {
        ImGui::Dummy(ImVec2(0.0f, style.paddingTop));
    }
    // The test is needed because ImGui takes an indent of 0 to mean its default indent.
    if (style.paddingLeft > 0.0f) {
        ImGui::Indent(style.paddingLeft);
    }
    DrawChildren();
    if (style.paddingLeft > 0.0f) {
        ImGui::Unindent(style.paddingLeft);
    }
    if (style.paddingBottom > 0.0f) {
        ImGui::Dummy(ImVec2(0.0f, style.paddingBottom));
    }
    const ImVec2 end = ImGui::GetCursorPos();
    if (style.width > 0.0f || style.height > 0.0f) {
        ImGui::SetCursorPos(start);
        // Laid over the content from the start, this only enlarges the group's bounds. The cursor
        // sits one item spacing below the content, hence the subtraction: from 10 to 64 with
        // spacing 4 is 50 high, so a height of 80 gives 80 and a height of 20 still gives 50.
        ImGui::Dummy(ImVec2(style.width, std::max(style.height, end.y - start.y - ImGui::GetStyle().ItemSpacing.y)));
    }
    ImGui::EndGroup();
}

void ToolFoldout::Draw() {
    // Sets the state each frame, so expanded decides and code can change it; a click shows up as a
    // differing return value.
    ImGui::SetNextItemOpen(expanded);
    const bool open = ImGui::CollapsingHeader(ImGuiLabel(title).c_str());
    if (open != expanded) {
        expanded = open;
        onToggled.Invoke(expanded);
    }
    // Reads expanded again, so a handler that reverts the toggle takes effect in this frame.
    if (expanded) {
        ImGui::Indent();
        DrawChildren();
        ImGui::Unindent();
    }
}

// The position is a fraction, 0 for the top and 1 for the bottom. It waits for the next Draw, and
// a negative requestedScroll_ means no request.
void ToolScrollArea::SetScrollPosition(const float position) { requestedScroll_ = std::clamp(position, 0.0f, 1.0f); }

void ToolScrollArea::Draw() {
    ImGui::BeginChild(ImGuiLabel("scroll").c_str(), ImVec2(0.0f, height), true);
    // Measured before the children are drawn, so it tells whether the view was at the bottom
    // before new content arrived. One pixel of slack absorbs rounding.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1.0f;
    DrawChildren();
    // An explicit request wins over sticking to the bottom.
    if (requestedScroll_ >= 0.0f) {
        ImGui::SetScrollY(requestedScroll_ * ImGui::GetScrollMaxY());
        requestedScroll_ = -1.0f;
    } else if (stickToBottom && atBottom) {
        ImGui::SetScrollHereY(1.0f);
    }
    const float maxScroll = ImGui::GetScrollMaxY();
    // Content that fits has no scroll range; 0 is reported instead of dividing by zero.
    scroll_ = maxScroll > 0.0f ? ImGui::GetScrollY() / maxScroll : 0.0f;
    ImGui::EndChild();
}

void ToolPanel::Draw() {
    if (!open) {
        return;
    }
    // FirstUseEver makes these starting values only, so a window the user has moved or resized
    // stays as it is.
    ImGui::SetNextWindowPos(ImVec2(initialPosition.x, initialPosition.y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(initialSize.x, initialSize.y), ImGuiCond_FirstUseEver);
    bool keepOpen = true;
    const std::string name = ImGuiLabel(title);
    // Passing null hides the close button; otherwise a click on it sets keepOpen to false.
    if (ImGui::Begin(name.c_str(), closable ? &keepOpen : nullptr)) {
        DrawChildren();
    }
    // ImGui requires End even when Begin returned false, as for a collapsed window. onClosed
    // follows it, so its handler runs outside this window.
    ImGui::End();
    if (!keepOpen) {
        open = false;
        onClosed.Invoke();
    }
}

std::shared_ptr<ToolPanel> ToolPanels::Add(std::string title) {
    auto panel = std::make_shared<ToolPanel>(std::move(title));
    Panels().push_back(panel);
    return panel;
}

void ToolPanels::Add(std::shared_ptr<ToolPanel> panel) {
    if (panel) {
        Panels().push_back(std::move(panel));
    }
}

bool ToolPanels::Remove(const ToolPanel& panel) {
    auto& panels = Panels();
    const auto it = std::find_if(panels.begin(), panels.end(), [&panel](const auto& p) { return p.get() == &panel; });
    if (it == panels.end()) {
        return false;
    }
    panels.erase(it);
    return true;
}

const std::vector<std::shared_ptr<ToolPanel>>& ToolPanels::All() { return Panels(); }

void ToolPanels::DrawAll() {
    // The copy keeps panels alive and the loop valid when a handler adds or removes some. A panel
    // added meanwhile is first drawn in the next pass, and a removed one may still be drawn in
    // this one.
    const std::vector<std::shared_ptr<ToolPanel>> snapshot = Panels();
    for (const auto& panel : snapshot) {
        panel->Draw();
    }
}

void ToolPanels::Reset() { Panels().clear(); }

}  // namespace Engine
