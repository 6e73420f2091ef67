/*
 * Brings a state's content into the scene by instantiating an engine template, either by
 * registered name within the call or by address through a queued request. Both kinds of Load
 * record the scene root and first let AdoptExistingData take over an object that is already there.
 * A newly made object passes through OnTemplateInstantiated, which picks its logic, reports it and
 * switches the object off until Activate. The addressed kind ends its loads and unloads in
 * OnLoadComplete, where createdObject_, createdLogic_ and loadState_ get their final values.
 */
#include "Vesk/Stageflow/Data/StateLoadableTemplate.hpp"

#include <Engine/Behaviour.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Templates.hpp>
#include <Runtime/Exceptions.hpp>

#include "LoadableSupport.hpp"
#include "Vesk/Stageflow/Core/StateAssetLoader.hpp"
#include "Vesk/Stageflow/Core/StateMachineContext.hpp"

namespace Vesk::Stageflow {

// Looks only at the components of the object itself, in component order, and returns an empty
// reference when none of them is a live logic. Children are not searched.
StateLogicRef Detail::FirstOwnLogic(const Engine::GameObject& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        auto* const behaviour = dynamic_cast<Engine::Behaviour*>(&object.componentAt(i));
        if (behaviour == nullptr || !behaviour->IsAlive()) {
            continue;
        }
        if (auto* const logic = dynamic_cast<IStateLogic*>(behaviour)) {
            return StateLogicRef::FromObject(*behaviour, *logic);
        }
    }
    return nullptr;
}

// Removes one suffix at most: "Menu(Clone)" gives "Menu", "Menu(Clone)(Clone)" gives
// "Menu(Clone)", and any other name comes back unchanged.
std::string StripCloneSuffix(const std::string& name) {
    static constexpr std::string_view kSuffix = "(Clone)";
    // The size test must come first, because for a shorter name the unsigned subtraction would
    // wrap and compare would throw.
    if (name.size() >= kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0) {
        return name.substr(0, name.size() - kSuffix.size());
    }
    return name;
}

// ---- StateLoadableTemplateBase -------------------------------------------------------------

void StateLoadableTemplateBase::OnTemplateInstantiated() {
    if (createdObject_) {
        createdLogic_ = Detail::FirstOwnLogic(*createdObject_);
        if (createdLogic_ && loadResultCallback_) {
            // Runs before the object is switched off and before loadState_ changes, so a callback
            // that reads loadState_ still finds the earlier value. A template without logic
            // becomes Loaded with no callback.
            loadResultCallback_(AsyncLoadState::Loaded, createdLogic_);
        }
        createdObject_->SetActive(false);
    }
    loadState_ = AsyncLoadState::Loaded;
}

// Returns false, with no field changed, when existingData yields no object, and the caller then
// has to load. On true the caller only returns loadState_.
bool StateLoadableTemplateBase::AdoptExistingData(const std::any& existingData, const LoadResultCallback& callback) {
    const Engine::Ref<Engine::GameObject> existing = Detail::ExistingObject(existingData);
    if (!existing) {
        return false;
    }
    createdObject_ = existing;
    loadResultCallback_ = callback;
    // Content already present: Loaded with its first logic, so the state can go on.
    createdLogic_ = Detail::FirstOwnLogic(*existing);
    // A logic on the object itself wins; the objects under it are searched only when it has none.
    if (!createdLogic_) {
        createdLogic_ = Detail::FirstEnabledLogicUnder(*existing);
    }
    // Unlike OnTemplateInstantiated, this sets the state before the callback and leaves the
    // object's active flag as it was found.
    loadState_ = AsyncLoadState::Loaded;
    if (createdLogic_ && loadResultCallback_) {
        loadResultCallback_(AsyncLoadState::Loaded, createdLogic_);
    }
    return true;
}

void StateLoadableTemplateBase::Activate() {
    if (createdObject_) {
        createdObject_->SetActive(true);
    }
}

void StateLoadableTemplateBase::Deactivate() {
    if (createdObject_) {
        createdObject_->SetActive(false);
    }
}

// ---- StateLoadableTemplate -----------------------------------------------------------------

StateLoadableTemplate::StateLoadableTemplate(std::optional<std::string> templateToInstantiate)
    : templateToInstantiate_(std::move(templateToInstantiate)) {}

// Finishes within the call: the returned state is already Loaded or Error, and a callback for a
// found logic has run by then.
StateLoadableDescription::AsyncLoadState StateLoadableTemplate::Load(StateMachineContext& context,
                                                                     IStateLogicInterface& /*logicInterface*/,
                                                                     LoadResultCallback callback,
                                                                     const std::any& existingData) {
    const Engine::Ref<Engine::Transform>& loadedRoot = context.LoadedRoot();
    sceneRoot_ = loadedRoot ? Engine::Ref<Engine::GameObject>(loadedRoot->gameObject()) : Engine::Ref<Engine::GameObject>();
    if (AdoptExistingData(existingData, callback)) {
        return loadState_;
    }
    // The optional is tested before it is dereferenced. On this path the callback is not called,
    // so the caller learns of the error from the returned state.
    if (!templateToInstantiate_ || !Engine::Templates::Contains(*templateToInstantiate_)) {
        Engine::Debug::LogError("Stageflow: " + ToString() + " names no registered template.");
        loadState_ = AsyncLoadState::Error;
        return loadState_;
    }
    Engine::GameObject& instance = Engine::Instantiate(*templateToInstantiate_, loadedRoot.Get());
    instance.SetName(*templateToInstantiate_);
    createdObject_ = Engine::Ref<Engine::GameObject>(instance);
    loadResultCallback_ = std::move(callback);
    OnTemplateInstantiated();
    return loadState_;
}

// Destroys an adopted object just like an instantiated one. A second call finds no object and only
// resets the fields again.
void StateLoadableTemplate::Unload() {
    if (createdObject_) {
        Engine::Object::Destroy(createdObject_.Get());
    }
    createdObject_ = {};
    createdLogic_.Reset();
    loadState_ = AsyncLoadState::Unloaded;
}

// Carries over the template name alone; the created object, logic and load state stay with the
// original.
std::unique_ptr<StateLoadableDescription> StateLoadableTemplate::Clone() const {
    return std::make_unique<StateLoadableTemplate>(templateToInstantiate_);
}

std::string StateLoadableTemplate::ToString() const {
    return "Loadable Template '" + templateToInstantiate_.value_or("unknown") + "'";
}

// ---- StateLoadableAddressedTemplate --------------------------------------------------------

StateLoadableAddressedTemplate::StateLoadableAddressedTemplate(std::optional<std::string> templateAddress)
    : templateAddress_(std::move(templateAddress)) {}

// Load and unload requests both go through here and so share lifetime_ and request_.
std::shared_ptr<AddressedTemplateAssetRequest> StateLoadableAddressedTemplate::MakeRequest(
    std::shared_ptr<AddressedTemplateAssetRequest> request) {
    Detail::Enqueue(lifetime_, request_, request);
    return request;
}

StateLoadableDescription::AsyncLoadState StateLoadableAddressedTemplate::Load(StateMachineContext& context,
                                                                              IStateLogicInterface& /*logicInterface*/,
                                                                              LoadResultCallback callback,
                                                                              const std::any& existingData) {
    const Engine::Ref<Engine::Transform>& loadedRoot = context.LoadedRoot();
    sceneRoot_ = loadedRoot ? Engine::Ref<Engine::GameObject>(loadedRoot->gameObject()) : Engine::Ref<Engine::GameObject>();
    if (AdoptExistingData(existingData, callback)) {
        return loadState_;
    }
    // Callback and state are set before the request is queued, because OnLoadComplete uses the one
    // and overwrites the other. Set afterwards, they could undo the result of a request that
    // completes at once.
    loadResultCallback_ = std::move(callback);
    loadState_ = AsyncLoadState::LoadInProgress;
    MakeRequest(std::make_shared<AddressedTemplateAssetRequest>(templateAddress_.value_or(""), loadedRoot));
    return loadState_;
}

void StateLoadableAddressedTemplate::Unload() {
    // A request still held is marked and dropped before anything else; OnLoadComplete answers a
    // tombstoned load with Unloaded and adopts nothing.
    if (request_) {
        request_->TombStone();
        request_.reset();
    }
    if (!createdObject_) {
        Engine::Debug::LogError("Could not unload template because its handle is invalid");
        return;
    }
    // The created object goes into the unload request, and the fields here keep their values until
    // OnLoadComplete sees that request done.
    MakeRequest(std::make_shared<AddressedTemplateAssetRequest>(createdObject_));
}

void StateLoadableAddressedTemplate::OnLoadComplete(AddressedTemplateAssetRequest& request) {
    // Keeps an unfinished request reachable, so that Unload can tombstone it. The request must
    // already be owned by a shared_ptr, or shared_from_this throws.
    request_ = std::static_pointer_cast<AddressedTemplateAssetRequest>(request.shared_from_this());
    if (request.Status != AssetRequest::RequestStatus::Done) {
        return;
    }
    if (request.Type == AssetRequest::RequestType::Unload) {
        createdLogic_.Reset();
        createdObject_ = {};
        loadState_ = AsyncLoadState::Unloaded;
    } else if (request.Type == AssetRequest::RequestType::Load) {
        // Failure is tested first, so a request that both failed and was tombstoned ends as Error.
        if (request.Failed()) {
            // The engine could not instantiate the template: the state goes on without logic.
            loadState_ = AsyncLoadState::Error;
        } else if (request.TombStoned()) {
            // Released by the request right after it was made; nothing to adopt.
            loadState_ = AsyncLoadState::Unloaded;
        } else {
            createdLogic_ = request.LoadedLogic;
            createdObject_ = request.TemplateInstance;
            if (createdObject_) {
                // The name is cleaned before OnTemplateInstantiated, so the load callback already
                // sees the final one.
                createdObject_->SetName(StripCloneSuffix(createdObject_->name()));
            }
            OnTemplateInstantiated();
        }
    } else {
        throw Runtime::ArgumentOutOfRangeException("Specified argument was out of the range of valid values.",
                                                   "request");
    }
    request_.reset();
}

std::unique_ptr<StateLoadableDescription> StateLoadableAddressedTemplate::Clone() const {
    return std::make_unique<StateLoadableAddressedTemplate>(templateAddress_);
}

// An empty address prints as "unknown", the same as a missing one.
std::string StateLoadableAddressedTemplate::ToString() const {
    return "Loadable Addressed Template '" +
           (templateAddress_ && !templateAddress_->empty() ? *templateAddress_ : std::string("unknown")) + "'";
}

}  // namespace Vesk::Stageflow
