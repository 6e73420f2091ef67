#pragma once
// Widgets of a loaded scene or template made available to a flow without code per screen.
//
// The loaded content carries a DynamicDataAutoRegister as its state's logic; its child
// objects carry one connector per widget. On state entry every collected connector
// registers its widget as keyed dynamic data of the state: under a fixed key
// ("FlowButtons", "FlowToggles", "FlowSliders", "FlowInputFields", "Animations") and the
// widget object's name. Child states then use the Flow*Logic classes (FlowLogics.hpp).
//
//   GameObject& screen = ...;                       // the content's root
//   auto& registry = screen.AddComponent<DynamicDataAutoRegister>();
//   GameObject::Create("Play", &screen.transform()).AddComponent<UI::Button>();
//   ... .AddComponent<FlowButtonConnector>();        // beside the button
//   registry.RefreshAttachedEntities();             // what the editor's reset stores
#include <Engine/Animation.hpp>
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>
#include <Engine/UI/Button.hpp>
#include <Engine/UI/InputField.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Toggle.hpp>

#include <string>
#include <vector>

#include "Vesk/Stageflow/Core/IStateLogicInterface.hpp"
#include "Vesk/Stageflow/Logic/StateLogicBehaviour.hpp"

namespace Vesk::Stageflow {

// A connector: registers something of its object as dynamic data of a state.
class DynamicDataAutoRegisteredBehaviour : public Engine::Behaviour {
public:
    virtual void RegisterDynamicData(IStateLogicInterface& owner) = 0;
    // Marks the nearest DynamicDataAutoRegister at or above this object for a refresh.
    void OnDestroy() override;
};

class DynamicDataAutoRegister : public StateLogicBehaviour {
public:
    void SetRefreshEntitiesOnStateAttached(const bool value) noexcept { refreshEntitiesOnStateAttached_ = value; }
    bool RefreshEntitiesOnStateAttached() const noexcept { return refreshEntitiesOnStateAttached_; }
    bool NeedsRefresh() const noexcept { return needsRefresh_; }
    void SetNeedsRefresh(const bool value) noexcept { needsRefresh_ = value; }
    const std::vector<Engine::Ref<DynamicDataAutoRegisteredBehaviour>>& BehavioursToRegister() const noexcept {
        return behavioursToRegister_;
    }

    // Every connector on this object and its children, inactive ones included.
    void RefreshAttachedEntities();

    void StateAttached(IStateLogicInterface& owner) override;
    // Registers every collected connector that still exists, in order.
    void StateEnter(std::int32_t inputPortIndex) override;
    // The editor's reset: collects the connectors.
    void Reset() override { RefreshAttachedEntities(); }

private:
    bool refreshEntitiesOnStateAttached_ = false;
    std::vector<Engine::Ref<DynamicDataAutoRegisteredBehaviour>> behavioursToRegister_;
    bool needsRefresh_ = false;
};

// Registers the widget component W of its object under Key (lookInParent as given).
template <typename W>
class FlowWidgetConnector : public DynamicDataAutoRegisteredBehaviour {
public:
    void RegisterDynamicData(IStateLogicInterface& owner) override {
        if (W* const widget = gameObject().template GetComponent<W>()) {
            owner.AddKeyedDynamicData(Key(), gameObject().name(), Engine::Ref<W>(*widget), LookInParent());
        }
    }
    virtual std::string Key() const = 0;
    virtual bool LookInParent() const { return false; }
};

class FlowButtonConnector : public FlowWidgetConnector<Engine::UI::Button> {
public:
    std::string Key() const override { return "FlowButtons"; }
};

class FlowToggleConnector : public FlowWidgetConnector<Engine::UI::Toggle> {
public:
    std::string Key() const override { return "FlowToggles"; }
};

class FlowAnimationConnector : public FlowWidgetConnector<Engine::Animation> {
public:
    std::string Key() const override { return "Animations"; }
};

// Used through a project's own subclass, like its logic.
class FlowSliderConnector : public FlowWidgetConnector<Engine::UI::Slider> {
public:
    std::string Key() const override { return "FlowSliders"; }
    bool LookInParent() const override { return true; }

protected:
    FlowSliderConnector() = default;
};

class FlowInputFieldConnector : public FlowWidgetConnector<Engine::UI::InputField> {
public:
    std::string Key() const override { return "FlowInputFields"; }
    bool LookInParent() const override { return true; }

protected:
    FlowInputFieldConnector() = default;
};

}  // namespace Vesk::Stageflow
