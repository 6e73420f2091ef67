/*
 * Routes events from a tool panel's elements to the actions registered for them. HandleEvent is
 * the entry point: a value change of a heard type leads to OnDataChanged, a detachment to
 * OnElementRemoved, and both work on the one callback list that RegisterCallback fills.
 * GetRootContainer finds the container for an element by walking up its parents.
 */
#include "Mirel/Internal/ElementContainer.hpp"

#include <Engine/AnimationCurve.hpp>
#include <Engine/Bounds.hpp>
#include <Engine/Math.hpp>
#include <Engine/Rect.hpp>
#include <Engine/UI/Color.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace Mirel::Internal {

ElementContainer::ElementContainer(const bool registerHandlers) : registered_(registerHandlers) {}

// The list is built once, on the first call, and matched by exact type, so a std::int64_t value is
// not heard.
const std::vector<std::type_index>& ElementContainer::HeardValueTypes() {
    // The field value types the engine's tool elements and data can carry.
    static const std::vector<std::type_index> types = {
        typeid(std::int32_t),   typeid(bool),           typeid(float),          typeid(std::string),
        typeid(char),           typeid(double),         typeid(Engine::UI::Color), typeid(Engine::Vector2),
        typeid(Engine::Vector3), typeid(Engine::Vector4), typeid(glm::ivec2),     typeid(glm::ivec3),
        typeid(Engine::Rect),   typeid(Engine::AnimationCurve), typeid(Engine::Bounds), typeid(Engine::Quaternion),
    };
    return types;
}

void ElementContainer::RegisterCallback(const Engine::ToolElement& element, Action action) {
    // The search by address keeps one entry per element; a second action for the same element
    // joins its list, and the element keeps its place in the run order.
    const auto entry = std::find_if(registeredElementCallbacks_.begin(), registeredElementCallbacks_.end(),
                                    [&element](const auto& pair) { return pair.first == &element; });
    if (entry != registeredElementCallbacks_.end()) {
        entry->second.push_back(std::move(action));
        return;
    }
    registeredElementCallbacks_.emplace_back(&element, std::vector<Action>{std::move(action)});
}

void ElementContainer::OnDataChanged(const Engine::ToolEvent& /*event*/) {
    // A snapshot: an action may register or drop actions.
    const CallbackMap snapshot = registeredElementCallbacks_;
    // Actions registered during this pass first run at the next change, and ones dropped during it
    // still run now.
    for (const auto& [element, actions] : snapshot) {
        for (const Action& action : actions) {
            // Calling an empty std::function would throw std::bad_function_call and cut the pass
            // short.
            if (action) {
                action();
            }
        }
    }
}

void ElementContainer::OnElementRemoved(const Engine::ToolEvent& event) {
    const Engine::ToolElement* const target = &event.target;
    std::erase_if(registeredElementCallbacks_, [target](const auto& pair) { return pair.first == target; });
}

ElementContainer* ElementContainer::GetRootContainer(const Engine::ToolElement& element) {
    // The walk starts at the parent, so a container passed in gets the one enclosing it, not
    // itself.
    for (Engine::ToolElement* ancestor = element.parent(); ancestor != nullptr; ancestor = ancestor->parent()) {
        if (auto* container = dynamic_cast<ElementContainer*>(ancestor)) {
            return container;
        }
    }
    return nullptr;
}

void ElementContainer::HandleEvent(const Engine::ToolEvent& event) {
    if (!registered_) {
        return;
    }
    switch (event.kind) {
        case Engine::ToolEvent::Kind::ValueChanged: {
            const auto& heard = HeardValueTypes();
            if (std::find(heard.begin(), heard.end(), event.valueType) != heard.end()) {
                OnDataChanged(event);
            }
            break;
        }
        case Engine::ToolEvent::Kind::Detached:
            OnElementRemoved(event);
            break;
    }
}

}  // namespace Mirel::Internal
