#pragma once
// Assets by name.
//
// Resources: synchronous loading by name and type, from registered assets/loaders or
// from files under the assets folder through a per-type file loader (TextAsset reads
// .txt, .json, .bytes and .csv files). Loaded assets are cached by (type, name).
//
// Assets: asynchronous loading by address (a registered name), completing on the next
// frame, or when the test calls CompletePending() in manual mode.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "Engine/AsyncOperation.hpp"
#include "Engine/GameObject.hpp"
#include "Engine/Object.hpp"
#include "Engine/Scene.hpp"
#include "Engine/SceneManager.hpp"

namespace Engine {

// The text (or bytes) of a file.
class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string contents) : Object(std::move(name)), contents_(std::move(contents)) {}
    const std::string& text() const noexcept { return contents_; }
    const std::string& bytes() const noexcept { return contents_; }

private:
    std::string contents_;
};

namespace ResourceStore {
using AnyLoader = std::function<std::shared_ptr<void>()>;
using AnyFileLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
void Register(std::type_index type, const std::string& name, AnyLoader loader);
void RegisterFileLoader(std::type_index type, std::vector<std::string> extensions, AnyFileLoader loader);
std::shared_ptr<void> Load(std::type_index type, std::string_view name);
}  // namespace ResourceStore

// Completion of a Resources::LoadAsync.
template <typename T>
class ResourceRequest : public AsyncOperation {
public:
    const std::shared_ptr<T>& asset() const noexcept { return asset_; }
    void SetAsset(std::shared_ptr<T> asset) { asset_ = std::move(asset); }

private:
    std::shared_ptr<T> asset_;
};

class Resources {
public:
    template <typename T>
    static void Register(const std::string& name, std::shared_ptr<T> asset) {
        ResourceStore::Register(typeid(T), name, [asset] { return std::static_pointer_cast<void>(asset); });
    }
    template <typename T>
    static void RegisterLoader(const std::string& name, std::function<std::shared_ptr<T>()> loader) {
        ResourceStore::Register(typeid(T), name, [loader = std::move(loader)] {
            return std::static_pointer_cast<void>(loader());
        });
    }
    // Reads files `<assets>/<name><extension>` as T.
    template <typename T>
    static void RegisterFileLoader(std::vector<std::string> extensions,
                                   std::function<std::shared_ptr<T>(const std::filesystem::path&)> loader) {
        ResourceStore::RegisterFileLoader(typeid(T), std::move(extensions),
                                          [loader = std::move(loader)](const std::filesystem::path& path) {
                                              return std::static_pointer_cast<void>(loader(path));
                                          });
    }

    // The asset, or nullptr when there is none of that name and type (exact type).
    template <typename T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::static_pointer_cast<T>(ResourceStore::Load(typeid(T), name));
    }

    // Loads on the next frame.
    template <typename T>
    static std::shared_ptr<ResourceRequest<T>> LoadAsync(std::string_view name);
};

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

// Completion of an addressed load. Result is set when Status is Succeeded.
template <typename T>
class AssetHandle : public AsyncOperation {
public:
    AsyncOperationStatus Status() const noexcept { return status_; }
    const T& Result() const noexcept { return result_; }
    const std::exception_ptr& OperationException() const noexcept { return error_; }
    bool IsValid() const noexcept { return !released_; }

    void Succeed(T result) {
        result_ = std::move(result);
        status_ = AsyncOperationStatus::Succeeded;
        Complete();
    }
    void Fail(std::exception_ptr error) {
        error_ = std::move(error);
        status_ = AsyncOperationStatus::Failed;
        Complete();
    }
    void MarkReleased() noexcept { released_ = true; }

private:
    T result_{};
    std::exception_ptr error_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    bool released_ = false;
};

class Assets {
public:
    // An addressed asset is a resource registered under its address.
    template <typename T>
    static void Register(const std::string& address, std::shared_ptr<T> asset) {
        Resources::Register<T>(address, std::move(asset));
    }

    // Completes with the asset, or fails with an ArgumentException
    // when nothing of that type is at the address.
    template <typename T>
    static std::shared_ptr<AssetHandle<std::shared_ptr<T>>> LoadAssetAsync(const std::string& address);

    // Instantiates the object template registered under the address.
    static std::shared_ptr<AssetHandle<Ref<GameObject>>> InstantiateAsync(const std::string& address,
                                                                          Transform* parent = nullptr);
    // Destroys an object made by InstantiateAsync; false when it was not.
    static bool ReleaseInstance(GameObject* instance);

    // Loads the scene registered under the address.
    static std::shared_ptr<AssetHandle<Scene>> LoadSceneAsync(const std::string& address,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::shared_ptr<AssetHandle<Scene>>& handle);

    template <typename T>
    static void Release(const std::shared_ptr<AssetHandle<T>>& handle) {
        if (handle) {
            handle->MarkReleased();
        }
    }

    // Manual mode: loads wait for CompletePending() instead of the next frame.
    static void SetManualCompletion(bool manual);
    // Runs every queued completion; returns how many ran.
    static std::size_t CompletePending();
    static std::size_t PendingCount();

    // Queues work that completes a handle (used by the templates above).
    static void Enqueue(std::function<void()> completion);
};

template <typename T>
std::shared_ptr<ResourceRequest<T>> Resources::LoadAsync(std::string_view name) {
    auto request = std::make_shared<ResourceRequest<T>>();
    Assets::Enqueue([request, key = std::string(name)] {
        request->SetAsset(Load<T>(key));
        request->Complete();
    });
    return request;
}

template <typename T>
std::shared_ptr<AssetHandle<std::shared_ptr<T>>> Assets::LoadAssetAsync(const std::string& address) {
    auto handle = std::make_shared<AssetHandle<std::shared_ptr<T>>>();
    Enqueue([handle, address] {
        try {
            std::shared_ptr<T> asset = Resources::Load<T>(address);
            if (!asset) {
                throw Runtime::ArgumentException("No asset of the requested type at address '" + address + "'.",
                                                 "address");
            }
            handle->Succeed(std::move(asset));
        } catch (...) {
            handle->Fail(std::current_exception());
        }
    });
    return handle;
}

}  // namespace Engine
