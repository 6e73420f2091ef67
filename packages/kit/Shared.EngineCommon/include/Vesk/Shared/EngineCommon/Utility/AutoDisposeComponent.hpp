#pragma once
// Components that tie other things to a scene object's life:
// - AutoDisposeComponent disposes its registered objects when its object is destroyed,
//   in registration order; one that throws is logged as an exception and the rest are
//   still disposed.
// - KeepAcrossScenesMaker marks its object to survive scene loads when it is created.
// - CustomUiAudioTrigger triggers an audio event at its first start and one when it is
//   destroyed, each only when the id is not blank (the global context's IAudioService).
#include <Engine/Behaviour.hpp>
#include <Engine/GameObject.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Vesk/Shared/Common/Utilities/IDisposable.hpp"

namespace Vesk::Shared::EngineCommon {

class AutoDisposeComponent final : public Engine::Behaviour {
public:
    std::vector<std::shared_ptr<Common::IDisposable>> Disposables;

    void OnDestroy() override;
};

class KeepAcrossScenesMaker final : public Engine::Behaviour {
public:
    void Awake() override;
};

class CustomUiAudioTrigger final : public Engine::Behaviour {
public:
    std::string OnStartAudioEventId;
    std::string OnDestroyAudioEventId;

    void Start() override;
    void OnDestroy() override;
};

namespace AutoDisposeComponentExtensions {
// Adds the disposable to the AutoDisposeComponent of the target's object, adding the
// component first when missing.
void OnDestroyDispose(Engine::GameObject& target, std::shared_ptr<Common::IDisposable> disposable);
void OnDestroyDispose(const Engine::Component& target, std::shared_ptr<Common::IDisposable> disposable);
// The same, returning the disposable.
template <typename T>
std::shared_ptr<T> DisposeWhenDestroyed(std::shared_ptr<T> disposable, Engine::GameObject& target) {
    OnDestroyDispose(target, disposable);
    return disposable;
}
}  // namespace AutoDisposeComponentExtensions

}  // namespace Vesk::Shared::EngineCommon
