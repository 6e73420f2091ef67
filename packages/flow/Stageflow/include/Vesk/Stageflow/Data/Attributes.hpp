#pragma once
// How logic classes and loadables describe themselves to the authoring tools and to the
// configuration push: plain records that a class declares through the tables below (the
// stand-in for attributes on classes and properties).
//
//   class WalkLogic : public StateLogic {
//   public:
//       float speed = 0.0f;
//   };
//   STAGEFLOW_STATE_CONFIG(WalkLogic, "Speed", &WalkLogic::speed, "1.5");
#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Vesk/Stageflow/Core/IStateLogic.hpp"
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

namespace Vesk::Stageflow {


class ICountInterface {
public:
    virtual ~ICountInterface() = default;
    virtual std::int32_t Count() const = 0;
};

// A logic class's number of inputs.
class NumInputs final : public ICountInterface {
public:
    explicit NumInputs(const std::int32_t count) : count_(count) {}
    std::int32_t Count() const override { return count_; }

private:
    std::int32_t count_;
};

// A logic class's number of outputs.
class NumOutputs final : public ICountInterface {
public:
    explicit NumOutputs(const std::int32_t count) : count_(count) {}
    std::int32_t Count() const override { return count_; }

private:
    std::int32_t count_;
};

// Marks a logic property as a configuration value; the default is a text converted to
// the property's type.
struct StateConfigAttribute {
    std::string DisplayName;
    std::optional<std::string> DefaultValue;
};

// Names a kind of loadable for the authoring tools.
struct LoadableDescriptionAttribute {
    std::string DisplayName;
    std::string DefaultValue;
};

// Marks a scene component that the authoring tools can bind to a state.
class StageflowBindableAttribute {
public:
    std::type_index LoadableType = typeid(void);
    std::string LoadableContextToBindTo;
    std::string SceneObjectStateConfig;

    // One text per stored pair: the key, a comma, the value.
    std::vector<std::string> FieldBindingPairs() const;
    // Each text is split at every comma; one that gives exactly two parts becomes a pair,
    // any other is skipped; the stored pairs are replaced.
    void SetFieldBindingPairs(const std::vector<std::string>& texts);
    const std::vector<std::pair<std::string, std::string>>& UsableFieldBinders() const noexcept { return pairs_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

// One configuration property a logic class declares.
struct StateConfigProperty {
    std::string name;         // the configuration key
    std::type_index type = typeid(void);
    StateConfigAttribute attribute;
    // Assigns a value of the property's type; none assigns the type's default.
    std::function<void(IStateLogic&, const std::any&)> assign;
};

class StateConfigProperties {
public:
    // The properties declared for the logic class's exact type, in declaration order.
    static const std::vector<StateConfigProperty>* Of(std::type_index logicType);
    static void Declare(std::type_index logicType, StateConfigProperty property);

    template <typename Logic, typename Value>
    static void Declare(std::string name, Value Logic::*member, std::optional<std::string> defaultValue = {},
                        std::string displayName = {}) {
        StateConfigProperty property;
        property.name = std::move(name);
        property.type = typeid(Value);
        property.attribute = StateConfigAttribute{std::move(displayName), std::move(defaultValue)};
        property.assign = [member](IStateLogic& target, const std::any& value) {
            Logic& logic = dynamic_cast<Logic&>(target);
            if (const Value* typed = std::any_cast<Value>(&value)) {
                logic.*member = *typed;
            } else {
                logic.*member = Value{};
            }
        };
        Declare(typeid(Logic), std::move(property));
    }
};

}  // namespace Vesk::Stageflow

#define STAGEFLOW_DETAIL_CFG_CONCAT2(a, b) a##b
#define STAGEFLOW_DETAIL_CFG_CONCAT(a, b) STAGEFLOW_DETAIL_CFG_CONCAT2(a, b)
// Declares a configuration property of a logic class when the program starts.
#define STAGEFLOW_STATE_CONFIG(Logic, Key, Member, ...)                                           \
    static const bool STAGEFLOW_DETAIL_CFG_CONCAT(stageflowConfig_, __LINE__) = [] {              \
        ::Vesk::Stageflow::StateConfigProperties::Declare<Logic>(Key, Member __VA_OPT__(, ) __VA_ARGS__); \
        return true;                                                                              \
    }()
