/*
 * Fills the configuration fields of a logic object from a table of named items. AssignStateConfig
 * picks one of two sources by the object's class: a ClassConfigRegistry registered for it, whose
 * values are passed on unconverted, or else the declared properties, whose values PropertyValue
 * picks and converts from text where needed.
 */
#include "Vesk/Stageflow/CodeGeneration/StateMachineStateConfigRegistry.hpp"

#include <string>

#include "Vesk/Stageflow/Data/Attributes.hpp"
#include "Vesk/Stageflow/Utility/SimpleStringTypeConverter.hpp"

namespace Vesk::Stageflow {

std::unordered_map<std::type_index, ClassConfigRegistry>& StateMachineStateConfigRegistry::ConfigRegistry() {
    static std::unordered_map<std::type_index, ClassConfigRegistry> registry;
    return registry;
}

void StateMachineStateConfigRegistry::Register(const std::type_index logicType, ClassConfigRegistry registry) {
    ConfigRegistry()[logicType] = std::move(registry);
}

void StateMachineStateConfigRegistry::ResetForTests() { ConfigRegistry().clear(); }

namespace {

// The value a declared property receives.
std::any PropertyValue(const std::map<std::string, State::StateConfigItem>& table, const StateConfigProperty& property) {
    const SimpleStringTypeConverter& converter = SimpleStringTypeConverter::Instance();
    const auto found = table.find(property.name);
    if (found != table.end()) {
        const State::StateConfigItem& item = found->second;
        // An exact type match needs no conversion, and this also covers a string item for a string
        // property.
        if (item.Type != nullptr && item.Type->type == property.type) {
            return item.Value;
        }
        // Text is converted to the property's type: "12" for an integer property gives 12. Text
        // that does not convert gives none, and the declared default is not tried.
        if (item.Type != nullptr && item.Type->type == std::type_index(typeid(std::string))) {
            const std::string* const text = std::any_cast<std::string>(&item.Value);
            return text != nullptr ? converter.Convert(property.type, *text) : std::any();
        }
    }
    // Absent, or a value of another type: the declared default.
    const std::optional<std::string>& fallback = property.attribute.DefaultValue;
    if (!fallback) {
        return {};
    }
    // A string default is already the value, so it skips the converter.
    if (property.type == std::type_index(typeid(std::string))) {
        return *fallback;
    }
    return converter.Convert(property.type, *fallback);
}

}  // namespace

void StateMachineStateConfigRegistry::AssignStateConfig(const std::map<std::string, State::StateConfigItem>& table,
                                                        IStateLogic& target) {
    // typeid on a reference to a polymorphic object gives its run-time class, so the lookup uses
    // the concrete logic class. Both lookups match that class exactly; entries of a base class are
    // not searched here.
    const std::type_index targetType = typeid(target);
    const auto& registry = ConfigRegistry();
    // A registered entry list replaces the declared properties completely: even an empty one ends
    // the method.
    if (const auto found = registry.find(targetType); found != registry.end()) {
        for (const ClassConfigEntry& entry : found->second.Entries()) {
            const auto item = table.find(entry.Name);
            const std::any value = item != table.end() ? item->second.Value : entry.Default;
            // An empty value is skipped, so the field keeps what the object already had, unlike
            // the declared properties below.
            if (value.has_value() && entry.Assigner) {
                entry.Assigner(target, value);
            }
        }
        return;
    }
    if (const std::vector<StateConfigProperty>* const properties = StateConfigProperties::Of(targetType)) {
        for (const StateConfigProperty& property : *properties) {
            // Assigned also when none: the property then takes its type's default.
            property.assign(target, PropertyValue(table, property));
        }
    }
}

}  // namespace Vesk::Stageflow
