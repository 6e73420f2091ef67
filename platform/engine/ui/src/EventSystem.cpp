/*
 * Turns touches, mouse and keyboard input into handler calls on UI objects. Process stores the
 * time, then feeds the input through the same public calls that other code can use to simulate it.
 * Each pointer has an entry in pointers_ that carries its press, drag and hover from one call to
 * the next: ids from 0 up are fingers, -1 to -3 the mouse buttons. Click history sits apart in
 * lastClicks_, so it outlives a lifted finger. Text and keys go to the selected object, not to the
 * one under the pointer.
 */
#include "Engine/UI/EventSystem.hpp"

#include <Engine/Input.hpp>

#include "Engine/UI/Canvas.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Engine/UI/EventInterfaces.hpp"
#include "Engine/UI/Graphic.hpp"
#include "UiTraversal.hpp"

namespace Engine::UI {

namespace {

std::unique_ptr<EventSystem>& Instance() {
    static std::unique_ptr<EventSystem> instance;
    return instance;
}

// Maps -1 to left, -2 to right and -3 to middle; other ids count as left.
InputButton ButtonOfMousePointer(const int pointerId) {
    return pointerId == -2 ? InputButton::Right : pointerId == -3 ? InputButton::Middle : InputButton::Left;
}

}  // namespace

EventSystem& EventSystem::current() {
    auto& instance = Instance();
    // Created on first use, so the first call after Reset starts with a fresh system.
    if (!instance) {
        instance = std::make_unique<EventSystem>();
    }
    return *instance;
}

// Destroys the instance, so a reference kept from current() must not be used afterwards.
void EventSystem::Reset() { Instance().reset(); }

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<RaycastResult> hits;
    const std::vector<Canvas*> layers = Canvas::RootCanvasesInDrawOrder();
    // Topmost layer first; within a layer, the graphic drawn last first.
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        const std::vector<VisitedGraphic> graphics = CollectLayer(**layer);
        for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
            const VisitedGraphic& visited = graphics[static_cast<std::size_t>(i)];
            Graphic* const graphic = visited.graphic;
            if (!graphic->raycastTarget()) {
                continue;
            }
            // A graphic scrolled out of its mask cannot be hit, even where its own rect contains
            // the point.
            if (visited.clip && !visited.clip->Contains(screenPoint)) {
                continue;
            }
            // A graphic rejected here does not block the point: the ones beneath it are still
            // tested. The walk through the groups comes after the cheaper flag and clip tests.
            if (!CanvasGroup::AllowsRaycasts(graphic->gameObject()) || !graphic->Raycast(screenPoint)) {
                continue;
            }
            hits.push_back(RaycastResult{graphic, &graphic->gameObject(), (*layer)->sortingOrder(), i});
        }
    }
    return hits;
}

GameObject* EventSystem::RaycastTopmost(const Vector2& screenPoint) const {
    const std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* const previous = selected_.Get();
    if (previous == object) {
        return;
    }
    // Stored before OnDeselect runs, so a handler that asks for the selection sees the new object
    // and may replace it.
    selected_ = Ref<GameObject>(object);
    if (previous != nullptr) {
        ExecuteHierarchy<IDeselectHandler>(previous, [](IDeselectHandler& handler) { handler.OnDeselect(); });
    }
    // A deselect handler may have chosen another object already.
    if (object != nullptr && selected_.Get() == object) {
        ExecuteHierarchy<ISelectHandler>(object, [](ISelectHandler& handler) { handler.OnSelect(); });
    }
}

bool EventSystem::IsPointerOverGameObject(const int pointerId) const {
    const auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) {
        return RaycastTopmost(it->second.data.position) != nullptr;
    }
    // A mouse pointer without an entry falls back to the live mouse position; an unknown finger is
    // over nothing.
    if (pointerId < 0) {
        return RaycastTopmost(Vector2(Input::mousePosition())) != nullptr;
    }
    return false;
}

int EventSystem::pressedPointerCount() const {
    int count = 0;
    for (const auto& [id, state] : pointers_) {
        count += state.pressed ? 1 : 0;
    }
    return count;
}

const PointerEventData* EventSystem::GetPointerData(const int pointerId) const {
    const auto it = pointers_.find(pointerId);
    // The result points into pointers_, so a finger's data is gone once its release erases the
    // entry. Do not keep it across calls.
    return it != pointers_.end() && it->second.pressed ? &it->second.data : nullptr;
}

void EventSystem::UpdateHover(PointerState& state, GameObject* hit) {
    GameObject* const previous = state.hovered.Get();
    // Hover is tracked on the handler's object, not on the raw hit, so moving between two graphics
    // that share a handler sends neither exit nor enter.
    GameObject* const entered = FindEventHandler<IPointerEnterHandler>(hit);
    if (previous == entered) {
        return;
    }
    if (previous != nullptr) {
        ExecuteHierarchy<IPointerExitHandler>(previous,
                                              [&state](IPointerExitHandler& h) { h.OnPointerExit(state.data); });
    }
    state.hovered = Ref<GameObject>(entered);
    if (entered != nullptr) {
        ExecuteHierarchy<IPointerEnterHandler>(entered,
                                               [&state](IPointerEnterHandler& h) { h.OnPointerEnter(state.data); });
    }
}

void EventSystem::PointerDown(const int pointerId, const Vector2& position, const InputButton button) {
    if (auto existing = pointers_.find(pointerId); existing != pointers_.end() && existing->second.pressed) {
        // A second down without an up: finish the first press without a click.
        Release(pointerId, existing->second.data.position, false);
    }
    PointerState& state = pointers_[pointerId];
    PointerEventData& data = state.data;
    // Wipes what the last press left behind. The hovered object is kept in the state, outside the
    // data, so UpdateHover can still send its exit.
    data = PointerEventData{};
    data.pointerId = pointerId;
    data.button = button;
    data.position = position;
    data.pressPosition = position;
    GameObject* const hit = RaycastTopmost(position);
    data.pointerCurrentRaycast = Ref<GameObject>(hit);
    UpdateHover(state, hit);

    // A press elsewhere than the selection drops the selection.
    GameObject* const selectable = FindEventHandler<ISelectHandler>(hit);
    // Done before OnPointerDown, so that an object which selects itself in that handler is not
    // deselected again.
    if (selectable != selected_.Get()) {
        SetSelectedGameObject(nullptr);
    }

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&data](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object with a click handler but no down handler must be recorded too, because Release
    // compares its click target with pointerPress.
    if (pressed == nullptr) {
        pressed = FindEventHandler<IPointerClickHandler>(hit);
    }
    // Presses in quick succession on one object count up.
    LastClick& last = lastClicks_[pointerId];
    // last.time is when the previous click was released. With multiClickTime at 0.3, a press 0.2
    // after that release on the same object gives a count of 2, and one 0.4 after it gives 1.
    if (pressed != nullptr && last.object.Get() == pressed && time_ - last.time < multiClickTime) {
        data.clickCount = last.count + 1;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = static_cast<float>(time_);
    data.pointerPress = Ref<GameObject>(pressed);
    state.eligibleForClick = true;
    state.pressed = true;

    GameObject* const draggable = FindEventHandler<IDragHandler>(hit);
    // Fixed for the whole press, so the drag stays with this object even when the pointer leaves
    // it.
    data.pointerDrag = Ref<GameObject>(draggable);
    if (draggable != nullptr) {
        ExecuteHierarchy<IInitializePotentialDragHandler>(
            draggable, [&data](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
    }
}

void EventSystem::PointerMove(const int pointerId, const Vector2& position) {
    PointerState& state = pointers_[pointerId];
    PointerEventData& data = state.data;
    // During a press the id and button given to PointerDown must stay, as the caller may have
    // passed another button than the id suggests.
    if (!state.pressed) {
        data.pointerId = pointerId;
        data.button = ButtonOfMousePointer(pointerId);
    }
    // Must come before the position is overwritten, or the delta would be zero.
    data.delta = position - data.position;
    data.position = position;
    GameObject* const hit = RaycastTopmost(position);
    data.pointerCurrentRaycast = Ref<GameObject>(hit);
    UpdateHover(state, hit);
    if (!state.pressed) {
        return;
    }
    GameObject* const draggable = data.pointerDrag.Get();
    if (draggable == nullptr) {
        return;
    }
    // Measured from the press position, not from the last move, so a slow drag also starts: with a
    // threshold of 10, steps of 4 reach 4, 8 and 12, and the third begins the drag.
    if (!data.dragging && glm::length(position - data.pressPosition) >= pixelDragThreshold) {
        data.dragging = true;
        ExecuteHierarchy<IBeginDragHandler>(draggable, [&data](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // A drag taken by another object (a scroll view under a button) cancels the press.
        if (data.pointerPress && data.pointerPress.Get() != draggable) {
            ExecuteHierarchy<IPointerUpHandler>(data.pointerPress.Get(),
                                                [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // OnPointerUp has just been sent; clearing the handle keeps Release from sending it
            // again.
            data.pointerPress.Reset();
            state.eligibleForClick = false;
        }
    }
    // The handle is read again because a begin handler may have destroyed the object or ended the
    // drag. The move that begins a drag also sends the first OnDrag.
    if (data.dragging && data.pointerDrag) {
        ExecuteHierarchy<IDragHandler>(data.pointerDrag.Get(), [&data](IDragHandler& h) { h.OnDrag(data); });
    }
}

void EventSystem::PointerUp(const int pointerId, const Vector2& position) { Release(pointerId, position, true); }

void EventSystem::PointerCancel(const int pointerId) {
    const auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) {
        Release(pointerId, it->second.data.position, false);
    }
}

void EventSystem::Release(const int pointerId, const Vector2& position, const bool allowClick) {
    const auto it = pointers_.find(pointerId);
    // An up without a press is ignored, which also makes a repeated up or cancel harmless.
    if (it == pointers_.end() || !it->second.pressed) {
        return;
    }
    PointerState& state = it->second;
    PointerEventData& data = state.data;
    data.delta = position - data.position;
    data.position = position;
    GameObject* const hit = RaycastTopmost(position);
    data.pointerCurrentRaycast = Ref<GameObject>(hit);

    if (GameObject* const pressed = data.pointerPress.Get()) {
        ExecuteHierarchy<IPointerUpHandler>(pressed, [&data](IPointerUpHandler& h) { h.OnPointerUp(data); });
    }
    // A click: released over the object that took the press.
    GameObject* const clickTarget = FindEventHandler<IPointerClickHandler>(hit);
    // The click target must be the very object recorded at the press, so if an object without a
    // click handler took the press, no click follows.
    if (allowClick && state.eligibleForClick && clickTarget != nullptr && clickTarget == data.pointerPress.Get()) {
        // History is written only for a completed click, so a cancelled press does not raise the
        // next count. It is stored before the handler runs.
        LastClick& last = lastClicks_[pointerId];
        last.object = Ref<GameObject>(clickTarget);
        last.time = time_;
        last.count = data.clickCount;
        ExecuteHierarchy<IPointerClickHandler>(clickTarget,
                                               [&data](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // The end of the drag comes after the click, so a click handler can still see data.dragging as
    // true.
    if (data.dragging && data.pointerDrag) {
        ExecuteHierarchy<IEndDragHandler>(data.pointerDrag.Get(), [&data](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
    state.pressed = false;
    state.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    // Fingers leave the screen: they hover nothing any more. The mouse stays.
    if (pointerId >= 0) {
        // The exit has to be sent before the erase, since state refers into the entry being
        // removed.
        UpdateHover(state, nullptr);
        pointers_.erase(it);
    }
}

void EventSystem::Click(const Vector2& position, const int pointerId, const InputButton button) {
    PointerDown(pointerId, position, button);
    PointerUp(pointerId, position);
}

void EventSystem::Scroll(const Vector2& position, const Vector2& delta) {
    // A temporary event, so scrolling leaves each pointer's press and hover alone; delta holds the
    // scroll amount here, not a movement.
    PointerEventData data;
    data.position = position;
    data.delta = delta;
    GameObject* const hit = RaycastTopmost(position);
    data.pointerCurrentRaycast = Ref<GameObject>(hit);
    ExecuteHierarchy<IScrollHandler>(hit, [&data](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::SubmitText(const std::string_view utf8) {
    if (utf8.empty()) {
        return;
    }
    ExecuteHierarchy<ITextInputHandler>(selected_.Get(), [utf8](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::SubmitKey(const KeyCode key) {
    ExecuteHierarchy<ITextInputHandler>(selected_.Get(), [key](ITextInputHandler& h) { h.OnKeyDown(key); });
}

void EventSystem::ProcessTouches() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began:
                PointerDown(touch.fingerId, touch.position, InputButton::Left);
                break;
            case TouchPhase::Moved:
            // A resting finger is sent on as well: the interface may move beneath it, and hover
            // has to follow.
            case TouchPhase::Stationary:
                PointerMove(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
                PointerUp(touch.fingerId, touch.position);
                break;
            case TouchPhase::Canceled:
                PointerCancel(touch.fingerId);
                break;
        }
    }
}

void EventSystem::ProcessMouse() {
    const Vector2 position(Input::mousePosition());
    // Movement is handled before the buttons, so a press in the same frame acts at a position
    // whose hover is already up to date.
    if (position != lastMousePosition_) {
        for (int button = 0; button < 3; ++button) {
            const int pointerId = -1 - button;
            const auto it = pointers_.find(pointerId);
            // The left pointer also hovers; the others only matter while pressed.
            if (button == 0 || (it != pointers_.end() && it->second.pressed)) {
                PointerMove(pointerId, position);
            }
        }
        lastMousePosition_ = position;
    }
    for (int button = 0; button < 3; ++button) {
        const int pointerId = -1 - button;
        // Down is tested before up, so a button pressed and released within one frame still makes
        // a click.
        if (Input::GetMouseButtonDown(button)) {
            PointerDown(pointerId, position, ButtonOfMousePointer(pointerId));
        }
        if (Input::GetMouseButtonUp(button)) {
            PointerUp(pointerId, position);
        }
    }
}

void EventSystem::ProcessKeyboard() {
    if (!selected_) {
        return;
    }
    std::string typed;
    for (const char c : Input::inputString()) {
        // Editing keys arrive as key presses below; keep only printable text.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            typed.push_back(c);
        }
    }
    // Text goes before the editing keys, so a letter typed in the same frame as Return is entered
    // before Return is handled.
    SubmitText(typed);
    static constexpr KeyCode editingKeys[] = {KeyCode::Backspace, KeyCode::Delete,     KeyCode::Return,
                                              KeyCode::KeypadEnter, KeyCode::Escape,   KeyCode::LeftArrow,
                                              KeyCode::RightArrow,  KeyCode::Home,     KeyCode::End};
    for (const KeyCode key : editingKeys) {
        if (Input::GetKeyDown(key)) {
            SubmitKey(key);
        }
    }
}

void EventSystem::Process(const double unscaledTime) {
    // Set first, because the presses handled below compare against it to count clicks.
    time_ = unscaledTime;
    ProcessTouches();
    // A simulated mouse would repeat what the fingers just did.
    if (Input::touchCount() == 0 || !Input::simulateMouseWithTouches()) {
        ProcessMouse();
    }
    ProcessKeyboard();
}

}  // namespace Engine::UI
