#pragma once
// What one flow tree shares: data for the whole tree, the object under which loadables
// place what they create, and the log (none when logging is off). Owned by whoever
// builds and drives the tree; it outlives every state of that tree.
#include <Engine/Ref.hpp>
#include <Engine/Transform.hpp>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "Vesk/Stageflow/Core/DynamicData.hpp"
#include "Vesk/Stageflow/Core/StateMachineLogSink.hpp"

namespace Vesk::Stageflow {

class StateMachineContext {
public:
    StateMachineContext(std::shared_ptr<IStateMachineLogSink> log, Engine::Ref<Engine::Transform> loadedRoot)
        : loadedRoot_(std::move(loadedRoot)), log_(std::move(log)) {}

    void SetDynamicData(const std::string& name, std::any value) { data_.SetNamed(name, std::move(value)); }
    void SetDynamicData(const std::type_index type, std::any value) { data_.SetTyped(type, std::move(value)); }
    template <typename T>
    void SetDynamicData(T value) {
        data_.SetTyped(typeid(T), std::move(value));
    }
    void AddDynamicData(const std::string& name, std::any value) { data_.AddToList(name, std::move(value)); }
    void AddKeyedDynamicData(const std::string& name, const std::string& key, std::any value) {
        data_.AddKeyed(name, key, std::move(value));
    }

    // None when the name is absent or holds none.
    std::any GetDynamicData(const std::string& name) const;
    // None when no value is held under the type, or it is not of that type.
    std::any GetDynamicData(std::type_index type) const;
    template <typename T>
    std::optional<T> GetDynamicData() const {
        const std::any value = GetDynamicData(std::type_index(typeid(T)));
        if (const T* typed = std::any_cast<T>(&value)) {
            return *typed;
        }
        return std::nullopt;
    }
    DynamicDataListPtr GetDynamicDataList(const std::string& name) const;
    DynamicDataKeyedPtr GetDynamicDataKeyed(const std::string& name) const;

    const Engine::Ref<Engine::Transform>& LoadedRoot() const noexcept { return loadedRoot_; }
    IStateMachineLogSink* Log() const noexcept { return log_.get(); }

private:
    DynamicDataStore data_;
    Engine::Ref<Engine::Transform> loadedRoot_;
    std::shared_ptr<IStateMachineLogSink> log_;
};

}  // namespace Vesk::Stageflow
