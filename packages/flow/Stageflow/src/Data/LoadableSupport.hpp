#pragma once
// Shared by the template and scene loadables: existing data as a scene object, the first
// logic found on or under an object, and queueing a loadable's request.
#include <Engine/GameObject.hpp>
#include <Engine/Ref.hpp>

#include <any>
#include <memory>

#include "Vesk/Stageflow/Core/IStateLogic.hpp"
#include "Vesk/Stageflow/Core/StateAssetLoader.hpp"
#include "Vesk/Stageflow/Logic/StateLogicBehaviour.hpp"

namespace Vesk::Stageflow::Detail {

// The scene object held by existing data (a Ref or a pointer); none otherwise.
inline Engine::Ref<Engine::GameObject> ExistingObject(const std::any& existingData) {
    if (const auto* ref = std::any_cast<Engine::Ref<Engine::GameObject>>(&existingData)) {
        return *ref;
    }
    if (const auto* pointer = std::any_cast<Engine::GameObject*>(&existingData)) {
        return Engine::Ref<Engine::GameObject>(*pointer);
    }
    return {};
}

// The first enabled StateLogicBehaviour on an active object at or under the object.
inline StateLogicRef FirstEnabledLogicUnder(const Engine::GameObject& root) {
    for (StateLogicBehaviour* const logic : root.GetComponentsInChildren<StateLogicBehaviour>(false)) {
        if (logic->enabled()) {
            return logic->AsLogic();
        }
    }
    return nullptr;
}

// Queues `request` as the owner's pending one. The request may outlive its owner (a
// tombstoned request is still served): its completion holds only a weak token of the
// owner's life and reaches OnLoadComplete while the owner lives.
template <class Owner, class Request>
void Enqueue(const std::shared_ptr<Owner*>& lifetime, std::shared_ptr<Request>& pending,
             std::shared_ptr<Request> request) {
    const std::weak_ptr<Owner*> alive = lifetime;
    request->OnComplete += [alive](Request& completed) {
        if (const auto self = alive.lock()) {
            (*self)->OnLoadComplete(completed);
        }
    };
    pending = request;
    StateAssetLoader::Instance().EnqueueRequest(std::move(request));
}

// The first component of the object itself (not its children) that implements IStateLogic.
StateLogicRef FirstOwnLogic(const Engine::GameObject& object);

}  // namespace Vesk::Stageflow::Detail
