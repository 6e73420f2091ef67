/*
 * Waits for a context to report itself initialized, and instantiates a template whose root object
 * must carry a context.
 */
#include "Pemble/Shared/Context/ValdryContext.hpp"

#include "Engine/GameObject.hpp"
#include "Engine/Ref.hpp"
#include "Engine/Templates.hpp"
#include "Pemble/Shared/Context/ValdryContextTemplate.hpp"
#include "Pemble/Shared/Services/TaskUtils.hpp"

namespace Pemble::Shared {

Runtime::Task<void> ValdryContext::WaitUntilInitialized() {
    // The condition holds a Ref to the context, because the returned task can still be polling
    // after this call has returned.
    const Engine::Ref<ValdryContext> self(this);
    return TaskUtils::WaitUntil([self]() { return self->Initialized(); }, 0, TaskUtils::NoTimeout);
}

ValdryContext& ValdryContextTemplate::Instantiate(Engine::Transform* parent) const {
    Engine::GameObject& copy = Engine::Instantiate(templateName_, parent);
    ValdryContext* const root = copy.GetComponent<ValdryContext>();
    if (root == nullptr) {
        // The copy already exists here, so it is destroyed before the throw; otherwise a rejected
        // template would leave an object behind.
        Engine::Object::Destroy(&copy);
        throw Runtime::InvalidOperationException("The template '" + templateName_ +
                                                 "' has no scene root on its root object.");
    }
    return *root;
}

}  // namespace Pemble::Shared
