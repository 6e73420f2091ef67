/*
 * Loads assets by type and name, and completes asynchronous requests for instances and scenes.
 * Load looks in the cache, then for a loader registered under that exact key, then for a file
 * below the streaming assets folder. Instance requests return an unfinished handle and queue their
 * work, which TickAssets runs once a frame unless manual completion is on. Loaders, cache, queue
 * and tracked instances share one Store.
 */
#include "Engine/Resources.hpp"

#include <cstdint>
#include <map>
#include <utility>

#include "Engine/Application.hpp"
#include "Engine/Debug.hpp"
#include "Engine/Templates.hpp"
#include "FileIo/FileIo.hpp"
#include "World.hpp"

namespace Engine {

namespace {

using Key = std::pair<std::type_index, std::string>;

struct FileLoader {
    std::vector<std::string> extensions;
    ResourceStore::AnyFileLoader load;
};

struct Store {
    std::map<Key, ResourceStore::AnyLoader> loaders;
    // Holds strong references, so an asset stays loaded at least until its loader is registered
    // anew or the store is reset.
    std::map<Key, std::shared_ptr<void>> cache;
    std::map<std::type_index, FileLoader> fileLoaders;
    std::vector<std::function<void()>> pending;
    // Filled by InstantiateAsync; ReleaseInstance refuses objects that are not listed here.
    std::vector<Ref<GameObject>> instances;
    // When true, TickAssets leaves the queue alone and CompletePending has to be called by hand.
    bool manual = false;
};

Store& TheStore() {
    // Made on first use and not deleted, so it is still there while static objects are destroyed.
    static Store* const store = new Store();
    return *store;
}

// Far above any text asset of the game; a larger file is refused before it is read.
constexpr std::uint64_t kMaxTextAssetBytes = 16u << 20;

// None when nothing is there; what is there but cannot be read is said in the log.
std::shared_ptr<TextAsset> ReadTextAsset(const std::filesystem::path& path) {
    FileIo::ReadResult read = FileIo::ReadBounded(path.string(), kMaxTextAssetBytes);
    if (read.status == FileIo::ReadStatus::Missing) {
        return nullptr;
    }
    if (!read.Ok()) {
        Debug::LogWarning(read.error);
        return nullptr;
    }
    // The asset is named without folder or last extension: "levels/one.json" becomes "one".
    return std::make_shared<TextAsset>(path.stem().string(), std::move(read.content));
}

void InstallBuiltInLoaders() {
    // The empty extension comes last, so a name that already ends in .txt is still found after the
    // longer candidates fail.
    Resources::RegisterFileLoader<TextAsset>({".txt", ".json", ".bytes", ".csv", ""}, ReadTextAsset);
}

// Names may not climb out of the assets folder.
bool IsSafeName(std::string_view name) {
    const std::filesystem::path path{std::string(name)};
    if (path.is_absolute()) {
        return false;
    }
    for (const auto& part : path) {
        // Whole parts are compared: "a/../b" is refused although it stays inside, while "..a"
        // passes.
        if (part == "..") {
            return false;
        }
    }
    return !name.empty();
}

}  // namespace

void ResourceStore::Register(std::type_index type, const std::string& name, AnyLoader loader) {
    Store& store = TheStore();
    const Key key{type, name};
    // Without this, Load would go on returning the asset made by the former loader.
    store.cache.erase(key);
    store.loaders[key] = std::move(loader);
}

void ResourceStore::RegisterFileLoader(std::type_index type, std::vector<std::string> extensions,
                                       AnyFileLoader loader) {
    TheStore().fileLoaders[type] = FileLoader{std::move(extensions), std::move(loader)};
}

std::shared_ptr<void> ResourceStore::Load(std::type_index type, std::string_view name) {
    Store& store = TheStore();
    if (store.fileLoaders.empty()) {
        InstallBuiltInLoaders();
    }
    const Key key{type, std::string(name)};
    if (const auto cached = store.cache.find(key); cached != store.cache.end()) {
        return cached->second;
    }
    std::shared_ptr<void> asset;
    if (const auto loader = store.loaders.find(key); loader != store.loaders.end()) {
        // A registered loader takes precedence over files, and a null result from it does not fall
        // back to them.
        asset = loader->second();
    } else if (const auto fileLoader = store.fileLoaders.find(type);
               fileLoader != store.fileLoaders.end() && IsSafeName(name)) {
        const std::filesystem::path base = std::filesystem::path(Application::streamingAssetsPath()) / std::string(name);
        for (const std::string& extension : fileLoader->second.extensions) {
            std::filesystem::path candidate = base;
            // Appends to the whole name, so dots in it survive: "v1.2" becomes "v1.2.txt".
            candidate += extension;
            std::error_code error;
            // The error_code overload returns false on failure instead of throwing, and the next
            // extension is tried.
            if (std::filesystem::is_regular_file(candidate, error)) {
                asset = fileLoader->second.load(candidate);
                // The first existing file decides, even when its loader returns null.
                break;
            }
        }
    }
    // A null result is not cached, so the next Load tries again.
    if (asset) {
        store.cache[key] = asset;
    }
    return asset;
}

std::shared_ptr<AssetHandle<Ref<GameObject>>> Assets::InstantiateAsync(const std::string& address,
                                                                       Transform* parent) {
    auto handle = std::make_shared<AssetHandle<Ref<GameObject>>>();
    Ref<Transform> parentRef(parent);
    // An empty Ref alone cannot tell "no parent was given" from "the parent was destroyed while
    // waiting"; only the second is an error.
    const bool hadParent = parent != nullptr;
    Enqueue([handle, address, parentRef, hadParent] {
        try {
            if (hadParent && !parentRef) {
                throw Runtime::InvalidOperationException("The parent of the instance was destroyed.");
            }
            GameObject& instance = Instantiate(address, parentRef.Get());
            // Listed before the handle succeeds, so whoever receives the instance can already
            // release it.
            TheStore().instances.emplace_back(instance);
            handle->Succeed(Ref<GameObject>(instance));
        } catch (...) {
            handle->Fail(std::current_exception());
        }
    });
    return handle;
}

bool Assets::ReleaseInstance(GameObject* instance) {
    auto& instances = TheStore().instances;
    // Drops entries whose object was destroyed by other means, so the list does not keep growing.
    std::erase_if(instances, [](const Ref<GameObject>& r) { return !r; });
    const auto found = std::find_if(instances.begin(), instances.end(),
                                    [&](const Ref<GameObject>& r) { return r.Get() == instance; });
    if (instance == nullptr || found == instances.end()) {
        return false;
    }
    // Taken off the list first, so a second release of the same instance returns false.
    instances.erase(found);
    Object::Destroy(instance);
    return true;
}

std::shared_ptr<AssetHandle<Scene>> Assets::LoadSceneAsync(const std::string& address, LoadSceneMode mode) {
    auto handle = std::make_shared<AssetHandle<Scene>>();
    if (!SceneManager::IsSceneRegistered(address)) {
        // The failure is queued too, so the caller holds the handle before it fails.
        Enqueue([handle, address] {
            handle->Fail(std::make_exception_ptr(
                Runtime::ArgumentException("No scene at address '" + address + "'.", "address")));
        });
        return handle;
    }
    const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(address, mode);
    load->AddCompleted([handle, address](AsyncOperation&) {
        // The loaded scene is the last one of that name.
        Scene loaded;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) {
            const Scene scene = SceneManager::GetSceneAt(i);
            if (scene.name() == address) {
                // No break, so later matches win: with scenes A, B, A the one at index 2 is taken.
                // Without a match the handle gets a default Scene.
                loaded = scene;
            }
        }
        handle->Succeed(loaded);
    });
    return handle;
}

std::shared_ptr<AsyncOperation> Assets::UnloadSceneAsync(const std::shared_ptr<AssetHandle<Scene>>& handle) {
    // Result() is read only after these checks, once the load has succeeded.
    if (!handle || !handle->isDone() || handle->Status() != AsyncOperationStatus::Succeeded) {
        Debug::LogError("The scene handle to unload is not a loaded scene.");
        return nullptr;
    }
    return SceneManager::UnloadSceneAsync(handle->Result());
}

void Assets::SetManualCompletion(bool manual) { TheStore().manual = manual; }

std::size_t Assets::CompletePending() {
    std::vector<std::function<void()>> due;
    // Swapped out first: a completion that queues another adds to the emptied list, which waits
    // for the next call and leaves this loop's vector unchanged.
    due.swap(TheStore().pending);
    for (auto& completion : due) {
        try {
            completion();
        } catch (...) {
            // One failing completion is logged and the rest still run; it counts in the returned
            // number as well.
            LogCallbackException(std::current_exception(), nullptr, "an asset completion");
        }
    }
    return due.size();
}

std::size_t Assets::PendingCount() { return TheStore().pending.size(); }

void Assets::Enqueue(std::function<void()> completion) { TheStore().pending.push_back(std::move(completion)); }

// Once a frame (before Update): completes what was queued in earlier frames.
void TickAssets() {
    if (!TheStore().manual) {
        Assets::CompletePending();
    }
}

// Queued completions are dropped without running, so their handles stay unfinished; manual
// completion is off again.
void ResetResourcesForTests() { TheStore() = Store(); }

}  // namespace Engine
