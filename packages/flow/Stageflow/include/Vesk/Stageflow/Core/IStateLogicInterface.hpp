#pragma once
// What a state offers its logic: its name and waking parameters, sending signals through
// its outputs, dynamic data in its own scope (reads fall back to its ancestors) and in
// the tree's context, its configuration, and its port names.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>

#include "Vesk/Stageflow/Core/DynamicData.hpp"
#include "Vesk/Stageflow/Core/StateTypes.hpp"
#include "Vesk/Stageflow/Utility/FlowTypes.hpp"

namespace Vesk::Stageflow {

class IStateLogicInterface {
public:
    virtual ~IStateLogicInterface() = default;

    virtual std::string GetStateName() const = 0;
    virtual const SignalParameters& GetStateInputParameters() const = 0;

    // Records a request to leave through the output at that index (an index outside the
    // outputs throws ArgumentOutOfRangeException); the state issues it after its update,
    // and a later request in the same update replaces it.
    virtual void SendSignal(std::int32_t outputPortIndex, SignalParameters parameters = {}) = 0;
    // The first output of that name; a name no output has is ignored.
    virtual void SendSignal(const std::string& outputPointName, SignalParameters parameters = {}) = 0;

    // With lookInParent, the target is the nearest state (this one or an ancestor) that
    // already holds the name (the type); otherwise, or when none holds it, this state.
    virtual void SetDynamicData(const std::string& name, std::any value, bool lookInParent) = 0;
    virtual void SetDynamicData(std::type_index type, std::any value, bool lookInParent) = 0;
    template <typename T>
    void SetDynamicData(T value, const bool lookInParent) {
        SetDynamicData(std::type_index(typeid(T)), std::any(std::move(value)), lookInParent);
    }
    virtual void AddDynamicData(const std::string& name, std::any value, bool lookInParent) = 0;
    virtual void AddKeyedDynamicData(const std::string& name, const std::string& key, std::any value,
                                     bool lookInParent) = 0;
    virtual std::any GetDynamicData(const std::string& name) const = 0;
    virtual std::any GetDynamicData(std::type_index type) const = 0;
    template <typename T>
    std::optional<T> GetDynamicData() const {
        const std::any value = GetDynamicData(std::type_index(typeid(T)));
        if (const T* typed = std::any_cast<T>(&value)) {
            return *typed;
        }
        return std::nullopt;
    }
    virtual DynamicDataListPtr GetDynamicDataList(const std::string& name) const = 0;
    virtual DynamicDataKeyedPtr GetDynamicDataKeyed(const std::string& name) const = 0;

    virtual void SetContextDynamicData(const std::string& name, std::any value) = 0;
    virtual void SetContextDynamicData(std::type_index type, std::any value) = 0;
    template <typename T>
    void SetContextDynamicData(T value) {
        SetContextDynamicData(std::type_index(typeid(T)), std::any(std::move(value)));
    }
    virtual void AddContextDynamicData(const std::string& name, std::any value) = 0;
    virtual void AddContextKeyedDynamicData(const std::string& name, const std::string& key, std::any value) = 0;
    virtual std::any GetContextDynamicData(const std::string& name) const = 0;
    virtual std::any GetContextDynamicData(std::type_index type) const = 0;
    template <typename T>
    std::optional<T> GetContextDynamicData() const {
        const std::any value = GetContextDynamicData(std::type_index(typeid(T)));
        if (const T* typed = std::any_cast<T>(&value)) {
            return *typed;
        }
        return std::nullopt;
    }
    virtual DynamicDataListPtr GetContextDynamicDataList(const std::string& name) const = 0;
    virtual DynamicDataKeyedPtr GetContextDynamicDataKeyed(const std::string& name) const = 0;

    // The configuration value under the key; none when the key is absent.
    virtual std::any GetStateConfig(const std::string& key) const = 0;
    // Its type; none when the key is absent.
    virtual FlowType GetStateConfigType(const std::string& key) const = 0;
    // The value as a T when the key exists, its type is T's and the value is set; the
    // default otherwise.
    template <typename T>
    T GetStateConfigTyped(const std::string& key, T defaultValue) const {
        const FlowType type = GetStateConfigType(key);
        if (type == nullptr || type->type != std::type_index(typeid(T))) {
            return defaultValue;
        }
        const std::any value = GetStateConfig(key);
        if (const T* typed = std::any_cast<T>(&value)) {
            return *typed;
        }
        return defaultValue;
    }

    virtual std::string GetInputName(std::int32_t index) const = 0;
    virtual std::string GetOutputName(std::int32_t index) const = 0;
};

}  // namespace Vesk::Stageflow
