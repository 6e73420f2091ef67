#pragma once
// EventSystem: routes pointer, focus and text events to the UI.
//
// A pointer event goes to the topmost raycast target under the pointer: root canvases
// are tried from the highest sortingOrder down, and within a canvas the element drawn
// last (later sibling, deeper child) wins. A graphic counts as a target when it is
// active and enabled, has raycastTarget set, lies inside every RectMask2D above it
// and no CanvasGroup above it has blocksRaycasts off. The event then goes to the
// nearest object, from the hit one upwards, that has a handler for it.
//
// Each frame Process() turns the input room's fingers and mouse buttons into these
// events (fingers keep their ids; mouse buttons are pointers -1, -2, -3). Tests drive
// the same routing with PointerDown/PointerMove/PointerUp/Click.
#include <map>
#include <string_view>
#include <vector>

#include <Engine/Behaviour.hpp>
#include <Engine/GameObject.hpp>
#include <Engine/KeyCode.hpp>

#include "Engine/UI/PointerEventData.hpp"

namespace Engine::UI {

class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    int sortingOrder = 0;
    // Position in its canvas's drawing order (higher is on top).
    int depth = 0;
};

class EventSystem {
public:
    // The one event system; Reset() forgets every pointer, the selection and settings.
    static EventSystem& current();
    static void Reset();

    // Distance in pixels a pressed pointer must move before a drag starts.
    float pixelDragThreshold = 10.0f;
    // Seconds within which a second press on the same object counts as a double click.
    double multiClickTime = 0.3;
    bool sendNavigationEvents = true;

    // --- Scripted input (tests, replays) ---
    void PointerDown(int pointerId, const Vector2& position, InputButton button = InputButton::Left);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    // The pointer is taken away: release without a click.
    void PointerCancel(int pointerId);
    // Down and up at one place.
    void Click(const Vector2& position, int pointerId = -1, InputButton button = InputButton::Left);
    void Scroll(const Vector2& position, const Vector2& delta);
    // Typed text and editing keys, for the selected object.
    void SubmitText(std::string_view utf8);
    void SubmitKey(KeyCode key);

    // The clock for click counting, in seconds (unscaled). Process sets it.
    double time() const noexcept { return time_; }
    void SetTime(double seconds) { time_ = seconds; }

    // The input stage: reads fingers, mouse, typed text and editing keys from the
    // input room and routes them. `unscaledTime` is the frame's real time in seconds.
    void Process(double unscaledTime);

    // Every target under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
    // The object a pointer event at this point would reach first (its hit object).
    GameObject* RaycastTopmost(const Vector2& screenPoint) const;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* object);

    // Whether the pointer (or, with -1 ... -3, the mouse) is over a UI target now.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Pointers currently pressed.
    int pressedPointerCount() const;
    // The event data of a pressed pointer, or nullptr.
    const PointerEventData* GetPointerData(int pointerId) const;

private:
    struct PointerState {
        PointerEventData data;
        bool pressed = false;
        bool eligibleForClick = false;
        Ref<GameObject> hovered;
    };

    void Release(int pointerId, const Vector2& position, bool allowClick);
    void UpdateHover(PointerState& state, GameObject* hit);
    void ProcessTouches();
    void ProcessMouse();
    void ProcessKeyboard();

    std::map<int, PointerState> pointers_;
    // Last click per pointer id, for click counting.
    struct LastClick {
        Ref<GameObject> object;
        double time = -1e9;
        int count = 0;
    };
    std::map<int, LastClick> lastClicks_;
    Ref<GameObject> selected_;
    Vector2 lastMousePosition_{-1.0f};
    double time_ = 0.0;
};

// Sends an event to the nearest object, from `target` upwards, that has an enabled
// component implementing Handler; returns that object (nullptr when none).
template <typename Handler>
GameObject* FindEventHandler(GameObject* target);

template <typename Handler, typename Fn>
GameObject* ExecuteHierarchy(GameObject* target, Fn&& call) {
    GameObject* const handlerObject = FindEventHandler<Handler>(target);
    if (handlerObject == nullptr) {
        return nullptr;
    }
    // Snapshot the handlers first: a handler may add or destroy components.
    std::vector<Handler*> handlers;
    for (std::size_t i = 0; i < handlerObject->componentCount(); ++i) {
        Component& component = handlerObject->componentAt(i);
        auto* const behaviour = dynamic_cast<Behaviour*>(&component);
        auto* const handler = dynamic_cast<Handler*>(&component);
        if (handler != nullptr && behaviour != nullptr && behaviour->isActiveAndEnabled()) {
            handlers.push_back(handler);
        }
    }
    const Ref<GameObject> alive(handlerObject);
    for (Handler* handler : handlers) {
        if (!alive) {
            break;
        }
        call(*handler);
    }
    return alive.Get();
}

template <typename Handler>
GameObject* FindEventHandler(GameObject* target) {
    for (Transform* at = target != nullptr ? &target->transform() : nullptr; at != nullptr; at = at->parent()) {
        GameObject& object = at->gameObject();
        if (!object.IsAlive()) {
            continue;
        }
        for (std::size_t i = 0; i < object.componentCount(); ++i) {
            Component& component = object.componentAt(i);
            auto* const behaviour = dynamic_cast<Behaviour*>(&component);
            if (component.IsAlive() && dynamic_cast<Handler*>(&component) != nullptr && behaviour != nullptr &&
                behaviour->isActiveAndEnabled()) {
                return &object;
            }
        }
    }
    return nullptr;
}

}  // namespace Engine::UI
