#pragma once
// The project template's sample scripts: a minimal service locator (the first
// registration of a type wins), two components that wait for the scene loader, and a
// rotating component.
#include <Engine/Behaviour.hpp>
#include <Engine/Ref.hpp>

#include <any>
#include <typeindex>
#include <unordered_map>

#include "MultiSceneLoader/SceneLoader.hpp"

namespace Proto {

class ServiceLocator {
public:
    static ServiceLocator& Instance();

    // Ignored when T already has a service.
    template <typename T>
    void Register(T service) {
        services_.try_emplace(typeid(T), std::any(std::move(service)));
    }
    template <typename T>
    void Unregister() {
        services_.erase(typeid(T));
    }
    // The service stored under T, or T's default (none).
    template <typename T>
    T GetService() const {
        const auto found = services_.find(typeid(T));
        return found == services_.end() ? T{} : std::any_cast<T>(found->second);
    }
    void Clear() { services_.clear(); }

private:
    std::unordered_map<std::type_index, std::any> services_;
};

// Both expect the locator to hold an Engine::Ref<SceneLoader> before they are created.
class Envelope final : public Engine::Behaviour {
public:
    Engine::Ref<MultiSceneLoader::SceneLoader> SceneLoader() const;
    void Awake() override;
    void OnDestroy() override;
    void OnInit();
};

class Gameplay final : public Engine::Behaviour {
public:
    Engine::Ref<MultiSceneLoader::SceneLoader> SceneLoader() const;
    void Awake() override;
    void OnDestroy() override;
    void OnInit();
};

// Turns about its local up axis, degrees per second.
class AutoRotate final : public Engine::Behaviour {
public:
    float RotationSpeed = 45.0f;
    void Update() override;
};

}  // namespace Proto
