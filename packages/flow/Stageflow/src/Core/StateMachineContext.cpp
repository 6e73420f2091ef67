/*
 * Reads the dynamic data of a state machine by name or by type. A miss is never an error: the
 * value getters give an empty std::any, and the list and keyed getters give a null pointer, so
 * callers have to test the result.
 */
#include "Vesk/Stageflow/Core/StateMachineContext.hpp"

namespace Vesk::Stageflow {

std::any StateMachineContext::GetDynamicData(const std::string& name) const {
    const std::any* const value = data_.FindNamed(name);
    return value != nullptr ? *value : std::any();
}

std::any StateMachineContext::GetDynamicData(const std::type_index type) const {
    const std::any* const value = data_.FindTyped(type);
    // The stored value must hold exactly the requested type; an empty or differently typed entry
    // is reported as missing.
    return value != nullptr && value->has_value() && std::type_index(value->type()) == type ? *value : std::any();
}

DynamicDataListPtr StateMachineContext::GetDynamicDataList(const std::string& name) const {
    const std::any* const value = data_.FindNamed(name);
    return value != nullptr ? AsDynamicList(*value) : nullptr;
}

DynamicDataKeyedPtr StateMachineContext::GetDynamicDataKeyed(const std::string& name) const {
    const std::any* const value = data_.FindNamed(name);
    return value != nullptr ? AsDynamicKeyed(*value) : nullptr;
}

}  // namespace Vesk::Stageflow
