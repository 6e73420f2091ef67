// The connectors, the auto-register logic and the ready-made widget logics. They share
// this file so that a program using any of them also gets the logics' registrations.
#include <Engine/Debug.hpp>

#include "Vesk/Stageflow/CodeGeneration/StateMachineTypes.hpp"
#include "Vesk/Stageflow/Data/Attributes.hpp"
#include "Vesk/Stageflow/Extras/DynamicDataAutoRegister.hpp"
#include "Vesk/Stageflow/Extras/FlowLogics.hpp"

// Links flow states to scene widgets through keyed data held by the states' owner.
// DynamicDataAutoRegister collects the connector behaviours found in its object's children and, on
// entering a state, lets them register their data with that owner. The button, toggle, slider and
// input field logics then look up a widget by key and name through FindWidget, keep it with its
// listener handles while the state is active, and let go of both the listener and the widget on
// exit. The lookup sees what is registered at that moment, so the connectors have to register
// before a widget logic enters.
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::FlowButtonLogic, "Vesk.Stageflow.FlowButtonLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::FlowToggleLogic, "Vesk.Stageflow.FlowToggleLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::FlowSliderLogic, "Vesk.Stageflow.FlowSliderLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::FlowInputFieldLogic, "Vesk.Stageflow.FlowInputFieldLogic");
STAGEFLOW_REGISTER_CLASS(Vesk::Stageflow::FlowAnimationPlayer, "Vesk.Stageflow.FlowAnimationPlayer");
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::FlowButtonLogic, "ButtonName", &Vesk::Stageflow::FlowButtonLogic::ButtonName,
                       std::nullopt, "Button Object Name");
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::FlowToggleLogic, "ToggleName", &Vesk::Stageflow::FlowToggleLogic::ToggleName,
                       std::nullopt, "Toggle Object Name");
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::FlowSliderLogic, "SliderName", &Vesk::Stageflow::FlowSliderLogic::SliderName,
                       std::nullopt, "Slider Object Name");
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::FlowInputFieldLogic, "InputFieldName",
                       &Vesk::Stageflow::FlowInputFieldLogic::InputFieldName, std::nullopt, "InputField Object Name");
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::FlowAnimationPlayer, "AnimationObjectName",
                       &Vesk::Stageflow::FlowAnimationPlayer::AnimationObjectName, std::string("Animation"),
                       "Animation Object Name");
STAGEFLOW_STATE_CONFIG(Vesk::Stageflow::FlowAnimationPlayer, "AnimationName",
                       &Vesk::Stageflow::FlowAnimationPlayer::AnimationName, std::string(), "Animation Name");

namespace Vesk::Stageflow {

namespace {

// Takes the connector's type name, so the log tells the scene builder which component to add.
// FindWidget and FlowAnimationPlayer call it when the whole keyed table is absent, which is a
// different mistake from a misspelt object name.
void LogMissingConnector(const std::string& connector) {
    Engine::Debug::LogError("State mapped to " + connector + ", but cannot find any! " + connector +
                            " requires that one object of your scene or template has a component of type "
                            "DynamicDataAutoRegisterBehaviour");
}

// The widget registered under the key and name; none, with the logic's errors, otherwise.
template <typename W>
Engine::Ref<W> FindWidget(IStateLogicInterface& owner, const std::string& key, const std::string& connector,
                          const std::string& kind, const std::string& name) {
    // The key picks the table of one widget kind, such as "FlowButtons"; a null table means
    // nothing was registered under that key at all.
    const DynamicDataKeyedPtr registered = owner.GetDynamicDataKeyed(key);
    if (!registered) {
        LogMissingConnector(connector);
        return {};
    }
    const auto found = registered->find(name);
    if (found != registered->end()) {
        // The pointer form of any_cast yields null on a type mismatch instead of throwing. The
        // stored value must be exactly an Engine::Ref<W>, since any_cast does not convert. The
        // second test rejects a Ref that no longer holds a live widget.
        if (const auto* widget = std::any_cast<Engine::Ref<W>>(&found->second); widget != nullptr && *widget) {
            return *widget;
        }
    }
    // An unknown name, a value of another type and an empty Ref all end here. For the kind
    // "button" and the name "Start" the log reads "State mapped to button Start cannot find
    // button!".
    Engine::Debug::LogError("State mapped to " + kind + " " + name + " cannot find " + kind + "!");
    return {};
}

}  // namespace

// ---- Registration --------------------------------------------------------------------------

void DynamicDataAutoRegisteredBehaviour::OnDestroy() {
    // A connector may sit outside any registry, hence the null test. The registry is merely
    // flagged here; its list keeps the dying connector until the next collection, and StateEnter
    // skips it by testing the Ref.
    if (auto* const registry = gameObject().GetComponentInParent<DynamicDataAutoRegister>(true)) {
        registry->SetNeedsRefresh(true);
    }
}

void DynamicDataAutoRegister::RefreshAttachedEntities() {
    // The list is rebuilt from nothing, so repeated refreshes do not register a connector twice.
    behavioursToRegister_.clear();
    for (DynamicDataAutoRegisteredBehaviour* const behaviour :
         gameObject().GetComponentsInChildren<DynamicDataAutoRegisteredBehaviour>(true)) {
        behavioursToRegister_.emplace_back(*behaviour);
    }
}

void DynamicDataAutoRegister::StateAttached(IStateLogicInterface& owner) {
    StateLogicBehaviour::StateAttached(owner);
    // With the flag off, attaching leaves the list as the last RefreshAttachedEntities call made
    // it, so someone else has to trigger the collection.
    if (refreshEntitiesOnStateAttached_) {
        RefreshAttachedEntities();
    }
}

void DynamicDataAutoRegister::StateEnter(std::int32_t /*inputPortIndex*/) {
    // Without an owner there is nowhere to put the data, so entering does nothing.
    if (Owner() == nullptr) {
        return;
    }
    // A connector destroyed since the last collection is passed over.
    for (const Engine::Ref<DynamicDataAutoRegisteredBehaviour>& behaviour : behavioursToRegister_) {
        if (behaviour) {
            behaviour->RegisterDynamicData(*Owner());
        }
    }
}

// ---- Button --------------------------------------------------------------------------------

void FlowButtonLogic::StateEnter(std::int32_t /*inputPortIndex*/) {
    // The logic needs an owner by now, because Owner() is dereferenced at once. If the lookup
    // fails, FindWidget has already logged the reason and the state stays active without a
    // listener.
    attachedButton_ = FindWidget<Engine::UI::Button>(*Owner(), "FlowButtons", "FlowButtonConnector", "button", ButtonName);
    if (attachedButton_) {
        // The lambda captures this, so the listener must be gone before the logic is destroyed;
        // StateExit takes it off with the handle kept here.
        listener_ = attachedButton_->onClick.AddListener([this] { OnButtonClicked(); });
    }
}

void FlowButtonLogic::StateExit(std::optional<std::int32_t> /*outputPortIndex*/) {
    // The button can be destroyed while the state is active. The Ref then tests false and the
    // removal is skipped, as it is when the lookup in StateEnter failed.
    if (attachedButton_) {
        attachedButton_->onClick.RemoveListener(listener_);
    }
    // Clearing the reference keeps a second exit from removing the same handle again.
    attachedButton_ = {};
}

// ---- Toggle --------------------------------------------------------------------------------

void FlowToggleLogic::StateEnter(std::int32_t /*inputPortIndex*/) {
    toggle_ = FindWidget<Engine::UI::Toggle>(*Owner(), "FlowToggles", "FlowToggleConnector", "toggle", ToggleName);
    if (toggle_) {
        // The handle is assigned only when a toggle was found, so listener_ has meaning only while
        // toggle_ is set. StateExit relies on this pairing.
        listener_ = toggle_->onValueChanged.AddListener([this](const bool toggled) { OnToggleChanged(toggled); });
    }
}

void FlowToggleLogic::StateExit(std::optional<std::int32_t> /*outputPortIndex*/) {
    if (toggle_) {
        toggle_->onValueChanged.RemoveListener(listener_);
    }
    toggle_ = {};
}

// ---- Slider --------------------------------------------------------------------------------

void FlowSliderLogic::StateEnter(std::int32_t /*inputPortIndex*/) {
    attachedSlider_ = FindWidget<Engine::UI::Slider>(*Owner(), "FlowSliders", "FlowSliderConnector", "slider", SliderName);
    if (attachedSlider_) {
        // The slider's new value is passed straight to OnValueChanged, without rounding or
        // filtering here.
        listener_ = attachedSlider_->onValueChanged.AddListener([this](const float value) { OnValueChanged(value); });
    }
}

void FlowSliderLogic::StateExit(std::optional<std::int32_t> /*outputPortIndex*/) {
    // The handle is removed before the Ref is cleared, since the slider is reached through that
    // Ref.
    if (attachedSlider_) {
        attachedSlider_->onValueChanged.RemoveListener(listener_);
    }
    attachedSlider_ = {};
}

// ---- Input field ---------------------------------------------------------------------------

void FlowInputFieldLogic::StateEnter(std::int32_t /*inputPortIndex*/) {
    attachedInputField_ = FindWidget<Engine::UI::InputField>(*Owner(), "FlowInputFields", "FlowInputFieldConnector",
                                                             "inputField", InputFieldName);
    if (attachedInputField_) {
        // Two events are watched, one for text changes and one for the end of editing. Each handle
        // belongs to its own event, so StateExit must hand it back to the event that issued it.
        valueListener_ =
            attachedInputField_->onValueChanged.AddListener([this](const std::string& text) { OnValueChanged(text); });
        endEditListener_ =
            attachedInputField_->onEndEdit.AddListener([this](const std::string& text) { OnEndEdit(text); });
    }
}

void FlowInputFieldLogic::StateExit(std::optional<std::int32_t> /*outputPortIndex*/) {
    if (attachedInputField_) {
        attachedInputField_->onValueChanged.RemoveListener(valueListener_);
        attachedInputField_->onEndEdit.RemoveListener(endEditListener_);
    }
    attachedInputField_ = {};
}

// ---- Animation -----------------------------------------------------------------------------

void FlowAnimationPlayer::StateEnter(std::int32_t /*inputPortIndex*/) {
    const DynamicDataKeyedPtr registered = Owner()->GetDynamicDataKeyed("Animations");
    if (!registered) {
        LogMissingConnector("FlowAnimationConnector");
        return;
    }
    // This repeats the steps of FindWidget because a failure here must also send a signal.
    const auto found = registered->find(AnimationObjectName);
    if (found != registered->end()) {
        if (const auto* animation = std::any_cast<Engine::Ref<Engine::Animation>>(&found->second);
            animation != nullptr && *animation) {
            animation_ = *animation;
            // Rewinding first makes a re-entered state play from the start rather than from where
            // the last run stopped.
            animation_->Rewind();
            if (AnimationName.empty()) {
                // An empty AnimationName plays the component's default clip; otherwise the clip is
                // picked by name.
                animation_->Play();
            } else {
                animation_->Play(AnimationName);
            }
            return;
        }
    }
    // Reached when the name is unknown, the value has another type or the Ref is empty. Sending
    // signal 0 lets the flow move on, as it would after a finished animation, instead of waiting
    // for one that never starts.
    Engine::Debug::LogError("Animation wait state could not find animation host object named " + AnimationObjectName);
    StateSendSignal(0);
}

void FlowAnimationPlayer::StateUpdate() {
    // The end of the animation is found by polling. If the state stays active after the signal,
    // the next update sends it again; StateExit stops this by clearing animation_.
    if (animation_ && !animation_->isPlaying()) {
        StateSendSignal(0);
    }
}

void FlowAnimationPlayer::StateExit(std::optional<std::int32_t> /*outputPortIndex*/) { animation_ = {}; }

}  // namespace Vesk::Stageflow
