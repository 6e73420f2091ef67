#pragma once
// Ready-made logic classes for states whose content registered its widgets
// (DynamicDataAutoRegister): each finds its widget by the name in its configuration,
// listens to it while its state runs, and sends signals through its outputs.
//
//   FlowButtonLogic  ("ButtonName")          output 0 when clicked
//   FlowToggleLogic  ("ToggleName")          output 0 switched on, output 1 switched off
//   FlowSliderLogic  ("SliderName")          abstract: OnValueChanged decides
//   FlowInputFieldLogic ("InputFieldName")   abstract: OnValueChanged and OnEndEdit decide
//   FlowAnimationPlayer ("AnimationObjectName", "AnimationName")  output 0 once finished
//
// Registered by name as "Vesk.Stageflow.<class>"; the names are configuration fields.
#include <Engine/Animation.hpp>
#include <Engine/Ref.hpp>
#include <Engine/UI/Button.hpp>
#include <Engine/UI/InputField.hpp>
#include <Engine/UI/Slider.hpp>
#include <Engine/UI/Toggle.hpp>

#include <optional>
#include <string>

#include "Vesk/Stageflow/Logic/StateLogic.hpp"

namespace Vesk::Stageflow {

class FlowButtonLogic : public StateLogic {
public:
    std::string ButtonName;

    void StateEnter(std::int32_t inputPortIndex) override;
    void StateExit(std::optional<std::int32_t> outputPortIndex) override;
    virtual void OnButtonClicked() { StateSendSignal(0); }

private:
    Engine::Ref<Engine::UI::Button> attachedButton_;
    Engine::UI::ListenerId listener_ = 0;
};

class FlowToggleLogic : public StateLogic {
public:
    static constexpr std::int32_t NumInputs = 1;
    static constexpr std::int32_t NumOutputs = 2;
    std::string ToggleName;

    void StateEnter(std::int32_t inputPortIndex) override;
    void StateExit(std::optional<std::int32_t> outputPortIndex) override;
    virtual void OnToggleChanged(const bool toggled) { StateSendSignal(toggled ? 0 : 1); }

private:
    Engine::Ref<Engine::UI::Toggle> toggle_;
    Engine::UI::ListenerId listener_ = 0;
};

class FlowSliderLogic : public StateLogic {
public:
    std::string SliderName;

    void StateEnter(std::int32_t inputPortIndex) override;
    void StateExit(std::optional<std::int32_t> outputPortIndex) override;
    virtual void OnValueChanged(float value) = 0;

private:
    Engine::Ref<Engine::UI::Slider> attachedSlider_;
    Engine::UI::ListenerId listener_ = 0;
};

class FlowInputFieldLogic : public StateLogic {
public:
    std::string InputFieldName;

    void StateEnter(std::int32_t inputPortIndex) override;
    void StateExit(std::optional<std::int32_t> outputPortIndex) override;
    virtual void OnValueChanged(const std::string& text) = 0;
    virtual void OnEndEdit(const std::string& text) = 0;

private:
    Engine::Ref<Engine::UI::InputField> attachedInputField_;
    Engine::UI::ListenerId valueListener_ = 0;
    Engine::UI::ListenerId endEditListener_ = 0;
};

class FlowAnimationPlayer : public StateLogic {
public:
    std::string AnimationObjectName = "Animation";
    std::string AnimationName;

    void StateEnter(std::int32_t inputPortIndex) override;
    // Output 0 at every update while the animation is stopped.
    void StateUpdate() override;
    void StateExit(std::optional<std::int32_t> outputPortIndex) override;

private:
    Engine::Ref<Engine::Animation> animation_;
};

}  // namespace Vesk::Stageflow
