/*
 * Ties disposables, scene persistence and sounds to the life of a scene object. OnDestroyDispose
 * registers a disposable on the object's AutoDisposeComponent, adding that component if needed,
 * and the component disposes its list when destroyed. CustomUiAudioTrigger plays optional sounds
 * at start and destruction.
 */
#include "Vesk/Shared/EngineCommon/Utility/AutoDisposeComponent.hpp"

#include <Engine/Debug.hpp>
#include <Engine/Object.hpp>

#include <algorithm>
#include <cctype>

#include "Vesk/Shared/Common/Services/AudioService.hpp"
#include "Vesk/Shared/EngineCommon/Utility/SceneObjectExtensions.hpp"

namespace Vesk::Shared::EngineCommon {

void AutoDisposeComponent::OnDestroy() {
    // Taken out first, so a disposal that registers more cannot disturb the walk.
    const std::vector<std::shared_ptr<Common::IDisposable>> disposables = std::move(Disposables);
    Disposables.clear();
    for (const std::shared_ptr<Common::IDisposable>& disposable : disposables) {
        // Each disposal has its own guard, so one that throws is logged and the remaining ones
        // still run, in the order they were registered. Null entries are skipped.
        try {
            if (disposable) {
                disposable->Dispose();
            }
        } catch (const std::exception& error) {
            Engine::Debug::LogException(error, this);
        } catch (...) {
            Engine::Debug::LogException(std::current_exception(), this);
        }
    }
}

void KeepAcrossScenesMaker::Awake() { Engine::Object::DontDestroyOnLoad(gameObject()); }

namespace {

bool IsBlank(const std::string& id) {
    // An empty id is blank too, since all_of holds for an empty range. The parameter is unsigned
    // because isspace is undefined for negative char values.
    return std::all_of(id.begin(), id.end(), [](const unsigned char c) { return std::isspace(c) != 0; });
}

void TriggerUnlessBlank(const std::string& id) {
    if (!IsBlank(id)) {
        Common::Trigger(Common::AudioEventId(id));
    }
}

}  // namespace

void CustomUiAudioTrigger::Start() { TriggerUnlessBlank(OnStartAudioEventId); }
void CustomUiAudioTrigger::OnDestroy() { TriggerUnlessBlank(OnDestroyAudioEventId); }

namespace AutoDisposeComponentExtensions {

void OnDestroyDispose(Engine::GameObject& target, std::shared_ptr<Common::IDisposable> disposable) {
    // Repeated calls for one object share a single component and append to its list.
    SceneObjectExtensions::GetOrAddComponent<AutoDisposeComponent>(target).Disposables.push_back(std::move(disposable));
}

void OnDestroyDispose(const Engine::Component& target, std::shared_ptr<Common::IDisposable> disposable) {
    OnDestroyDispose(target.gameObject(), std::move(disposable));
}

}  // namespace AutoDisposeComponentExtensions

}  // namespace Vesk::Shared::EngineCommon
