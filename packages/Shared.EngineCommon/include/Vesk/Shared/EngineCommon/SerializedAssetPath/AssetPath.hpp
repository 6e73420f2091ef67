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

// A copy of the object template under the parent; the copy keeps the template's layers.
Engine::GameObject& Instantiate(std::string_view templateName, Engine::Transform* parent);
// A copy of the template under the parent, put on the parent object's layer with all
// its descendants.
Engine::GameObject& InstantiateChild(Engine::GameObject& parent, std::string_view templateName);
Engine::GameObject& InstantiateChild(Engine::GameObject& parent, const Engine::GameObject& original);

}  // namespace AssetPathExtensions

}  // namespace Vesk::Shared::EngineCommon::SerializedAssetPath
