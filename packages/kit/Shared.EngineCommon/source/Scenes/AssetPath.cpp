/*
 * Extracts file names from asset paths and creates scene objects from templates or existing
 * objects. The overloads that take a context first load an ObjectTemplate for the path and then
 * instantiate by its name.
 */
#include "Vesk/Shared/EngineCommon/SerializedAssetPath/AssetPath.hpp"

namespace Vesk::Shared::EngineCommon::SerializedAssetPath::AssetPathExtensions {

std::string GetFileNameWithExtension(const IAssetPath& path) {
    const std::string& text = path.Path();
    // Either slash kind ends the folder part, and a path that ends in a separator gives an empty
    // name.
    const std::size_t separator = text.find_last_of("/\\");
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

std::string GetFileNameWithoutExtension(const IAssetPath& path) {
    const std::string name = GetFileNameWithExtension(path);
    // Searching the bare name keeps dots in folders out of play. Just the last extension goes:
    // "a/b.tar.gz" gives "b.tar", and ".config" gives an empty name.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

Engine::GameObject& Instantiate(const std::string_view templateName, Engine::Transform* parent) {
    return Engine::Instantiate(templateName, parent);
}

Engine::GameObject& InstantiateChild(Engine::GameObject& parent, const std::string_view templateName) {
    Engine::GameObject& copy = Engine::Instantiate(templateName, &parent.transform());
    // The layer is applied to the whole copy, so its descendants lose whatever layers the template
    // gave them.
    SceneObjectExtensions::SetLayerRecursively(copy, parent.layer());
    return copy;
}

Engine::GameObject& InstantiateChild(Engine::GameObject& parent, const Engine::GameObject& original) {
    Engine::GameObject& copy = Engine::Instantiate(original, &parent.transform());
    SceneObjectExtensions::SetLayerRecursively(copy, parent.layer());
    return copy;
}

Engine::GameObject& Instantiate(Common::IContext& context, const std::string& path, Engine::Transform* parent) {
    return Engine::Instantiate(Common::LoadResource<ObjectTemplate>(context, path).Name, parent);
}

Engine::GameObject& Instantiate(Common::IContext& context, const AssetPath& path, Engine::Transform* parent) {
    return Instantiate(context, path.Path(), parent);
}

}  // namespace Vesk::Shared::EngineCommon::SerializedAssetPath::AssetPathExtensions
