/*
 * Creates objects from registered factories or by copying existing ones. An Instantiate call by
 * name runs the factory stored for that name, while one given an object reruns its template's
 * factory if that is still registered and otherwise copies it component by component. Activation
 * is held while the tree is built, named and placed, so its objects wake up only in their final
 * state. The hold must therefore outlast every change made to the new tree, and the outer holds
 * here rely on holds nesting.
 */
#include "Engine/Templates.hpp"

#include <Runtime/Exceptions.hpp>
#include <Runtime/TypeName.hpp>

#include <fmt/format.h>

#include <map>
#include <set>
#include <typeindex>

#include "Engine/Debug.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Transform.hpp"
#include "World.hpp"

namespace Engine {

// The copy operations set what the public interface does not.
struct TemplateAccess {
    static void SetTemplateName(GameObject& object, const std::optional<std::string>& name) {
        object.templateName_ = name;
    }
    // Before activation runs, so it triggers no callbacks.
    static void SetActiveSelf(GameObject& object, bool active) { object.activeSelf_ = active; }
};

namespace {

// The transparent comparator lets a string_view be looked up without building a std::string. The
// map is never deleted, so it stays usable during static destruction.
std::map<std::string, TemplateFactory, std::less<>>& Registry() {
    static auto* const registry = new std::map<std::string, TemplateFactory, std::less<>>();
    return *registry;
}

std::string CloneName(const std::string& name) { return name + "(Clone)"; }

// Holds activation for its scope, so a tree built inside it wakes only once complete,
// and activation resumes on every exit, a throw included.
class ActivationHold {
public:
    ActivationHold() { World::Get().SuspendActivation(); }
    ~ActivationHold() { World::Get().ResumeActivation(); }
    ActivationHold(const ActivationHold&) = delete;
    ActivationHold& operator=(const ActivationHold&) = delete;
};

// Builds a template's tree under `parent`; activation waits until the tree is complete.
GameObject& BuildFromTemplate(const std::string& templateName, const TemplateFactory& factory,
                              const std::string& rootName, Transform* parent) {
    const ActivationHold hold;
    // Stays null if Create itself throws, which tells the handler below that there is nothing to
    // destroy.
    GameObject* root = nullptr;
    try {
        root = &GameObject::Create(rootName, parent);
        // Set before the factory runs, so the root already carries its template name while it is
        // being filled.
        TemplateAccess::SetTemplateName(*root, templateName);
        factory(*root);
    } catch (...) {
        if (root != nullptr) {
            // Destroys the partial tree while activation is still held, before the hold's
            // destructor lets anything wake.
            Object::DestroyImmediate(root);
        }
        throw;
    }
    return *root;
}

// The reference points into the map. Adding other templates leaves it valid, but unregistering
// this one ends it.
const TemplateFactory& FindTemplate(std::string_view name) {
    const auto& registry = Registry();
    const auto found = registry.find(name);
    if (found == registry.end()) {
        throw Runtime::ArgumentException(fmt::format("No object template named '{}' is registered.", name),
                                         "templateName");
    }
    return found->second;
}

void PlaceInWorld(GameObject& object, const Vector3& position, const Quaternion& rotation) {
    object.transform().SetPositionAndRotation(position, rotation);
}

}  // namespace

namespace {
// Member-by-member copy of an object not made from a template.
GameObject& CopyObject(const GameObject& original, Transform* parent) {
    // Shared by all copies, so each component type is warned about once per run and not once per
    // object.
    static std::set<std::type_index> warned;
    GameObject& copy = GameObject::Create(original.name(), parent);
    copy.transform().CopyLocalFrom(original.transform());
    copy.SetLayer(original.layer());
    copy.SetTag(original.tag());
    TemplateAccess::SetTemplateName(copy, original.templateName());
    // Starts at 1, leaving out the first component; the transform's values were already carried
    // over by CopyLocalFrom.
    for (std::size_t i = 1; i < original.componentCount(); ++i) {
        const Component& component = original.componentAt(i);
        if (!component.IsAlive()) {
            continue;
        }
        // CloneTo comes first in the condition, so it runs for each live component; the set is
        // consulted only when it returns null.
        if (component.CloneTo(copy) == nullptr && warned.insert(std::type_index(typeid(component))).second) {
            Debug::LogWarning(fmt::format("A component of '{}' has no copy operation and was left out of the copy.",
                                          original.name()),
                              &original);
        }
    }
    for (std::size_t i = 0; i < original.transform().childCount(); ++i) {
        const GameObject& child = original.transform().GetChild(i).gameObject();
        if (child.IsAlive()) {
            GameObject& childCopy = CopyObject(child, &copy.transform());
            // Applied after the child's own subtree is copied. The top object's flag is left to
            // Instantiate, which sets it last.
            TemplateAccess::SetActiveSelf(childCopy, child.activeSelf());
        }
    }
    return copy;
}
}  // namespace

void Templates::Register(const std::string& name, TemplateFactory factory) {
    if (!factory) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "factory");
    }
    // Registering a name again replaces its factory. Objects already built keep their template
    // name, so copying them later uses the new factory.
    Registry()[name] = std::move(factory);
}

bool Templates::Contains(std::string_view name) { return Registry().find(name) != Registry().end(); }

void Templates::Unregister(std::string_view name) {
    auto& registry = Registry();
    const auto found = registry.find(name);
    if (found != registry.end()) {
        registry.erase(found);
    }
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Registry()) {
        names.push_back(name);
    }
    return names;
}

void ClearTemplates() { Registry().clear(); }

GameObject& Instantiate(std::string_view templateName, Transform* parent) {
    const TemplateFactory& factory = FindTemplate(templateName);
    const std::string name(templateName);
    return BuildFromTemplate(name, factory, CloneName(name), parent);
}

GameObject& Instantiate(std::string_view templateName, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    const TemplateFactory& factory = FindTemplate(templateName);
    const std::string name(templateName);
    // Keeps activation held past the end of BuildFromTemplate's own hold, so the objects wake at
    // the requested position and not at the factory's.
    const ActivationHold hold;
    GameObject& root = BuildFromTemplate(name, factory, CloneName(name), parent);
    PlaceInWorld(root, position, rotation);
    return root;
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (!original.IsAlive()) {
        throw Runtime::ArgumentException("The object you want to instantiate is null.", "original");
    }
    // Read as world values up front, because the copy may get a different parent, under which the
    // same local values mean another place.
    const Vector3 worldPosition = original.transform().position();
    const Quaternion worldRotation = original.transform().rotation();
    const ActivationHold hold;
    GameObject* copy = nullptr;
    // An original whose template has since been unregistered falls back to the member-by-member
    // copy.
    if (original.templateName() && Templates::Contains(*original.templateName())) {
        copy = &BuildFromTemplate(*original.templateName(), FindTemplate(*original.templateName()), original.name(),
                                  parent);
        // Only the root's local transform, layer and tag are carried over here; components and
        // children come fresh from the factory, not from the original's current state.
        copy->transform().CopyLocalFrom(original.transform());
        copy->SetLayer(original.layer());
        copy->SetTag(original.tag());
    } else {
        copy = &CopyObject(original, parent);
    }
    // The suffix is added each time, so copying "Crate(Clone)" gives "Crate(Clone)(Clone)".
    copy->SetName(CloneName(original.name()));
    // Without worldPositionStays a parented copy keeps the original's local values. Take an
    // original at local x 1 under a parent at x 5, with no rotation or scaling: copied under a
    // parent at x 10 it lands at x 11, or stays at x 6 when the flag is set.
    if (parent == nullptr || worldPositionStays) {
        PlaceInWorld(*copy, worldPosition, worldRotation);
    }
    // Set while activation is still held, so the copy of an inactive object is already inactive
    // when the hold ends.
    TemplateAccess::SetActiveSelf(*copy, original.activeSelf());
    return *copy;
}

GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    const ActivationHold hold;
    // The world position kept by this call is overwritten just below; the outer hold stops the
    // copy from waking in between.
    GameObject& copy = Instantiate(original, parent, true);
    PlaceInWorld(copy, position, rotation);
    return copy;
}

}  // namespace Engine
