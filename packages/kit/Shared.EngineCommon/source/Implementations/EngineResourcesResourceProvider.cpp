/*
 * Turns asset paths into names relative to a resources folder and loads assets under those names.
 * LoadOfType passes the given path through resolvedPathsCache_, whose factory runs ResolvePath,
 * then hands the resolved name to the loader registered for the requested type. ResolvePath cuts
 * the extension, then everything up to the resources folder, and checks what remains.
 * LoadOfTypeAsync wraps the same synchronous work in an already completed handle.
 */
#include "Vesk/Shared/EngineCommon/Implementations/EngineResourcesResourceProvider.hpp"

#include <Engine/Templates.hpp>
#include <Runtime/Exceptions.hpp>

#include <array>
#include <string_view>

#include "Vesk/Shared/Common/Async/Async.hpp"
#include "Vesk/Shared/EngineCommon/SerializedAssetPath/AssetPath.hpp"

namespace Vesk::Shared::EngineCommon::Implementations {

namespace {

// Cuts the view before the last '.' when that dot lies after the last '/' and is not the
// last character.
void StripExtensionIfAny(std::string_view& view) {
    const std::size_t dot = view.rfind('.');
    // A trailing dot is left in place, so "name." stays whole.
    if (dot == std::string_view::npos || dot + 1 == view.size()) {
        return;
    }
    const std::size_t slash = view.rfind('/');
    // The dot belongs to a folder name here: "v1.2/panel" has no extension to cut.
    if (slash != std::string_view::npos && dot < slash) {
        return;
    }
    view = view.substr(0, dot);
}

// Narrows the view to what follows the first "/Resources/", searched in a copy with
// forward slashes so Windows paths match; the view keeps the separators as given.
void MakePathRelativeToResourceFolder(std::string_view& view) {
    constexpr std::size_t Max = EngineResourcesResourceProvider::MaxPathLength;
    // The copy below has a fixed size, so a longer view would write past its end; a view of
    // exactly Max characters still fits.
    if (view.size() > Max) {
        throw Runtime::NotImplementedException("Implement normal check for too long paths");
    }
    std::array<char, Max> normalised{};
    for (std::size_t i = 0; i < view.size(); ++i) {
        normalised[i] = view[i] == '\\' ? '/' : view[i];
    }
    constexpr std::string_view Marker = "/Resources/";
    // Only the first view.size() characters are searched, leaving out the unused tail of the
    // array. Characters are replaced one for one, so an index found in the copy is valid in the
    // view too.
    const std::size_t found = std::string_view(normalised.data(), view.size()).find(Marker);
    if (found != std::string_view::npos) {
        view = view.substr(found + Marker.size());
    }
}

bool IsSeparator(const char c) { return c == '/' || c == '\\'; }

// Absolute (a leading separator or a drive letter) or holding a ".." component.
bool ClimbsOutOfResources(const std::string_view name) {
    // Both slash kinds count as separators, and an empty name passes this test and the next.
    if (!name.empty() && IsSeparator(name.front())) {
        return true;
    }
    if (name.size() >= 2 && name[1] == ':') {
        return true;
    }
    std::size_t start = 0;
    // Walks the name component by component and compares whole components, so "a/../b" is caught
    // while "a..b" is not.
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsSeparator(name[end])) {
            ++end;
        }
        if (name.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

EngineResourcesResourceProvider::EngineResourcesResourceProvider()
    : resolvedPathsCache_(ResolvedPathsCacheSize,
                          [](const std::string& path) { return ResolvePath(std::make_shared<const std::string>(path)); }) {
    RegisterAssetType<Engine::TextAsset>();
    // An ObjectTemplate is just a checked name: nothing is loaded here, and an empty any tells
    // LoadOfType that the template does not exist.
    loaders_[typeid(SerializedAssetPath::ObjectTemplate)] = [](const std::string& name) -> std::any {
        return Engine::Templates::Contains(name) ? std::any(SerializedAssetPath::ObjectTemplate{name}) : std::any();
    };
}

EngineResourcesResourceProvider::PathText EngineResourcesResourceProvider::ResolvePath(const PathText& path) {
    if (path == nullptr) {
        throw Runtime::ArgumentNullException("Value cannot be null.", "path");
    }
    // For "Assets/Resources/UI/Panel.prefab" the first cut gives "Assets/Resources/UI/Panel" and
    // the second "UI/Panel". The check comes last because an absolute path is acceptable as long
    // as the resources marker has cut its front away.
    std::string_view view = *path;
    StripExtensionIfAny(view);
    MakePathRelativeToResourceFolder(view);
    if (ClimbsOutOfResources(view)) {
        throw Runtime::ArgumentException(
            "Resource path \"" + *path + "\" must be relative to a resources folder and may not contain \"..\".",
            "path");
    }
    // The view is always a part of the original text, so equal length means nothing was cut and
    // the existing string can be shared.
    if (view.size() == path->size()) {
        return path;
    }
    return std::make_shared<const std::string>(view);
}

std::any EngineResourcesResourceProvider::LoadOfType(const std::type_info& type, const std::string& fullPath) {
    // Resolving comes before the loader lookup, so a bad path is reported ahead of an unsupported
    // type.
    const PathText resolved = resolvedPathsCache_.Get(fullPath);
    const auto loader = loaders_.find(type);
    if (loader == loaders_.end()) {
        throw Runtime::InvalidCastException("Specified cast is not valid.");
    }
    std::any asset = loader->second(*resolved);
    if (!asset.has_value()) {
        throw Runtime::Exception("Asset not found at: \"" + *resolved + "\" (originalPath = \"" + fullPath + "\")");
    }
    return asset;
}

std::shared_ptr<Common::IAsync<std::any>> EngineResourcesResourceProvider::LoadOfTypeAsync(const std::type_info& type,
                                                                                          const std::string& fullPath) {
    // The load runs on the calling thread before this returns; an exception is carried in the
    // failed handle instead of reaching the caller directly.
    try {
        return Common::Async<std::any>::Finished(LoadOfType(type, fullPath));
    } catch (...) {
        return Common::Async<std::any>::Failed(std::current_exception());
    }
}

}  // namespace Vesk::Shared::EngineCommon::Implementations
