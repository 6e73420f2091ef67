#pragma once
// A stored reference to a loadable asset by path. The guid is filled only by an editor
// and never read at run time. AssetPathOf<T> names the asset type the path refers to.
#include <Engine/GameObject.hpp>
#include <Engine/Templates.hpp>
#include <Engine/Transform.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "Vesk/Shared/Common/AppContext/ContextExtensions.hpp"
#include "Vesk/Shared/Common/AppContext/GlobalContext.hpp"
#include "Vesk/Shared/Common/AppContext/ISettingsProvider.hpp"
#include "Vesk/Shared/EngineCommon/Utility/SceneObjectExtensions.hpp"

namespace Vesk::Shared::EngineCommon::SerializedAssetPath {

class IAssetPath {
public:
    virtual ~IAssetPath() = default;
    virtual const std::string& Path() const = 0;
};

struct AssetPath : IAssetPath {
    std::string path;
    std::optional<std::string> guid;

    AssetPath() = default;
    explicit AssetPath(std::string value) : path(std::move(value)) {}
    const std::string& Path() const override { return path; }
    const std::string& ToString() const { return path; }
};

template <typename T>
struct AssetPathOf : AssetPath {
    using AssetType = T;
    using AssetPath::AssetPath;
};

// An object template as a resource provider answers it: the name of a registered
// engine template (Engine::Templates). EngineResourcesResourceProvider answers it for
// the resource name of a path.
struct ObjectTemplate {
    std::string Name;
};

namespace AssetPathExtensions {

// The part after the last '/' or '\'.
std::string GetFileNameWithExtension(const IAssetPath& path);
// The same without its last extension.
std::string GetFileNameWithoutExtension(const IAssetPath& path);

template <typename T>
T Load(Common::IResourceProvider& provider, const IAssetPath& path) {
    return provider.Load<T>(path.Path());
}
template <typename T>
auto LoadAsync(Common::IResourceProvider& provider, const IAssetPath& path) {
    return provider.LoadAsync<T>(path.Path());
}
template <typename T>
T LoadResource(Common::IContext& context, const IAssetPath& path) {
    return Common::LoadResource<T>(context, path.Path());
}

template <typename T>
auto LoadResourceAsync(Common::IContext& context, const IAssetPath& path) {
    return Common::LoadResourceAsync<T>(context, path.Path());
}

// A copy of the object template under the parent; the copy keeps the template's layers.
Engine::GameObject& Instantiate(std::string_view templateName, Engine::Transform* parent);
// A copy of the template under the parent, put on the parent object's layer with all
// its descendants.
Engine::GameObject& InstantiateChild(Engine::GameObject& parent, std::string_view templateName);
Engine::GameObject& InstantiateChild(Engine::GameObject& parent, const Engine::GameObject& original);

// The object template at the path, loaded through the context's IResourceProvider as an
// ObjectTemplate, copied under the parent; the copy keeps the template's layers.
Engine::GameObject& Instantiate(Common::IContext& context, const std::string& path, Engine::Transform* parent);
Engine::GameObject& Instantiate(Common::IContext& context, const AssetPath& path, Engine::Transform* parent);

namespace Detail {
// A copy of the template under the parent on the parent's layer, answered as its root's
// T; a root without a T is an InvalidCastException and the copy is destroyed.
template <typename T>
T& CopyAs(Engine::GameObject& parent, const ObjectTemplate& loaded) {
    Engine::GameObject& copy = InstantiateChild(parent, loaded.Name);
    T* const component = copy.GetComponent<T>();
    if (component == nullptr) {
        Engine::Object::Destroy(copy);
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    return *component;
}
}  // namespace Detail

// The template at the path loaded through the context, copied under the parent with
// InstantiateChild (the copy and its descendants take the parent's layer), answered as
// the copy's T component.
template <typename T>
T& Instantiate(Common::IContext& context, const std::string& path, Engine::Transform& parent) {
    return Detail::CopyAs<T>(parent.gameObject(), Common::LoadResource<ObjectTemplate>(context, path));
}
template <typename T>
T& Instantiate(Common::IContext& context, const AssetPathOf<T>& path, Engine::Transform& parent) {
    return Instantiate<T>(context, path.Path(), parent);
}

// Instantiate<T> under the parent object's transform; without a context, the global one.
template <typename T>
T& InstantiateChild(Engine::GameObject& parent, const std::string& path, Common::IContext& context) {
    return Instantiate<T>(context, path, parent.transform());
}
template <typename T>
T& InstantiateChild(Engine::GameObject& parent, const AssetPathOf<T>& path, Common::IContext& context) {
    return Instantiate<T>(context, path.Path(), parent.transform());
}
template <typename T>
T& InstantiateChild(const Engine::Component& parent, const std::string& path, Common::IContext& context) {
    return Instantiate<T>(context, path, parent.gameObject().transform());
}
template <typename T>
T& InstantiateChild(Engine::GameObject& parent, const std::string& path) {
    return InstantiateChild<T>(parent, path, Common::GlobalContext::Get());
}
template <typename T>
T& InstantiateChild(Engine::GameObject& parent, const AssetPathOf<T>& path) {
    return InstantiateChild<T>(parent, path.Path(), Common::GlobalContext::Get());
}
template <typename T>
T& InstantiateChild(const Engine::Component& parent, const std::string& path) {
    return InstantiateChild<T>(parent, path, Common::GlobalContext::Get());
}

}  // namespace AssetPathExtensions

}  // namespace Vesk::Shared::EngineCommon::SerializedAssetPath
