#pragma once
// IResourceProvider over the engine's Resources: a path as written in a project
// ("Assets/Resources/Textures/Box.png") is resolved to a resource name ("Textures/Box")
// and loaded by type. Resolved paths are kept in an LRU cache of 512 entries.
//
// Types are asked for as the handle the engine gives: Load<std::shared_ptr<Engine::TextAsset>>.
// TextAsset is known from the start, and so are object templates (ObjectTemplate, the name
// of a registered engine template); other asset types are added with RegisterAssetType.
//
//   EngineResourcesResourceProvider provider;
//   auto text = provider.Load<std::shared_ptr<Engine::TextAsset>>("Assets/Resources/Levels/1.json");
#include <Engine/Resources.hpp>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "Vesk/Shared/Common/AppContext/ISettingsProvider.hpp"
#include "Vesk/Shared/Common/DataStructures/LRUCache.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

class EngineResourcesResourceProvider : public Common::IResourceProvider {
public:
    using PathText = std::shared_ptr<const std::string>;
    static constexpr int ResolvedPathsCacheSize = 512;
    static constexpr std::size_t MaxPathLength = 1024;

    EngineResourcesResourceProvider();

    // Lets Load<std::shared_ptr<TAsset>> find engine resources of type TAsset.
    template <typename TAsset>
    void RegisterAssetType() {
        loaders_[typeid(std::shared_ptr<TAsset>)] = [](const std::string& name) -> std::any {
            std::shared_ptr<TAsset> asset = Engine::Resources::Load<TAsset>(name);
            return asset ? std::any(std::move(asset)) : std::any();
        };
    }

    // "Asset not found at: \"<resolved>\" (originalPath = \"<path>\")" when nothing of the
    // type is there; InvalidCastException for a type never registered.
    std::any LoadOfType(const std::type_info& type, const std::string& fullPath) override;
    // Loads at once; the operation is already finished, or already failed with the error
    // (an std::exception_ptr) as its context.
    std::shared_ptr<Common::IAsync<std::any>> LoadOfTypeAsync(const std::type_info& type,
                                                              const std::string& fullPath) override;

    // The resource name of a project path: the extension cut, and everything up to the
    // first "/Resources/" (backslashes count as slashes when searching) dropped. A path
    // that needs no change is returned as the same text object.
    // Throws NotImplementedException "Implement normal check for too long paths" above
    // 1024 characters (after the cut), and ArgumentException when the name is absolute or
    // climbs with "..", which the engine's Resources would refuse anyway.
    static PathText ResolvePath(const PathText& path);

private:
    std::unordered_map<std::type_index, std::function<std::any(const std::string&)>> loaders_;
    Common::LRUCache<std::string, PathText> resolvedPathsCache_;
};

}  // namespace Vesk::Shared::EngineCommon::Implementations
