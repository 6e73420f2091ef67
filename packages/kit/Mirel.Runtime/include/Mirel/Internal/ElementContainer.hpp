#pragma once
// The root of a tool panel's editable fields: it hears the value changes of every field
// below it (events bubble up through the element's parents) and then runs all the
// actions registered for its elements, whichever element changed. An element detached
// from the tree below it loses its actions.
//
//   auto container = std::make_shared<ElementContainer>();
//   auto& speed = container->Add<Engine::ToolSlider>("Speed");
//   container->RegisterCallback(speed, [] { Redraw(); });
#include <Engine/ToolPanel.hpp>

#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

namespace Mirel::Internal {

class ElementContainer : public Engine::ToolGroup {
public:
    using Action = std::function<void()>;
    // In registration order of the elements; an element is compared by identity only.
    using CallbackMap = std::vector<std::pair<const Engine::ToolElement*, std::vector<Action>>>;

    // With registerHandlers false the container hears no events at all.
    explicit ElementContainer(bool registerHandlers = true);

    const CallbackMap& registeredElementCallbacks() const noexcept { return registeredElementCallbacks_; }

    // Appends the action to the element's list, making the list on first use.
    void RegisterCallback(const Engine::ToolElement& element, Action action);
    // Runs every registered action: element by element in registration order, each list
    // in the order its actions were added.
    void OnDataChanged(const Engine::ToolEvent& event);
    // Drops the target element's entry and so its actions.
    void OnElementRemoved(const Engine::ToolEvent& event);

    // The nearest ElementContainer among the element's ancestors, or none.
    static ElementContainer* GetRootContainer(const Engine::ToolElement& element);

    // The value types whose changes the container hears.
    static const std::vector<std::type_index>& HeardValueTypes();

protected:
    void HandleEvent(const Engine::ToolEvent& event) override;

private:
    bool registered_;
    CallbackMap registeredElementCallbacks_;
};

}  // namespace Mirel::Internal
