/*
 * Keeps a map from enumeration keys to transforms, so that code holding just the interface can
 * find a UI place registered elsewhere. An entry can outlast its transform, because destroying the
 * transform does not erase it. Asking HasPosition before GetLocation therefore rules out both the
 * throw and a dead reference.
 */
#pragma once
// UILocationRegistry<K>: named places of the UI (transforms) by enumeration key.
#include <Engine/Ref.hpp>
#include <Engine/Transform.hpp>
#include <Runtime/EnumTraits.hpp>
#include <Runtime/Exceptions.hpp>

#include <string>
#include <unordered_map>

namespace Pemble::Shared {

template <typename K>
class IUILocationRegistry {
public:
    virtual ~IUILocationRegistry() = default;
    virtual bool HasPosition(K location) const = 0;
    virtual Engine::Ref<Engine::Transform> GetLocation(K location) const = 0;
    virtual void RegisterLocation(K location, Engine::Transform& transform) = 0;
    virtual void UnRegisterLocation(K location) = 0;
};

template <typename K>
class UILocationRegistry : public IUILocationRegistry<K> {
public:
    // Registered, and the transform has not been destroyed.
    bool HasPosition(const K location) const override {
        const auto found = transforms.find(location);
        return found != transforms.end() && static_cast<bool>(found->second);
    }

    // A key without entry throws KeyNotFoundException.
    Engine::Ref<Engine::Transform> GetLocation(const K location) const override {
        const auto found = transforms.find(location);
        if (found == transforms.end()) {
            throw Runtime::KeyNotFoundException("The given key '" + Runtime::EnumName(location) +
                                                "' was not present in the dictionary.");
        }
        // May be a reference to a destroyed transform, since only the key is checked here.
        return found->second;
    }

    // A key already present is overwritten, so the last registration wins.
    void RegisterLocation(const K location, Engine::Transform& transform) override {
        transforms.insert_or_assign(location, Engine::Ref<Engine::Transform>(transform));
    }

    // Erases by key, whichever transform holds it now; an unknown key does nothing.
    void UnRegisterLocation(const K location) override { transforms.erase(location); }

private:
    std::unordered_map<K, Engine::Ref<Engine::Transform>> transforms;
};

}  // namespace Pemble::Shared
