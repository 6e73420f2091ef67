#pragma once
// The registry of data-provider callbacks: the library asks a provider for a value on its
// own thread and waits, so these callbacks are called at once and never dispatched.
// Native threads read the registry while the game's thread changes it: every map here is
// guarded. Lookups that miss are logged at error level and never throw.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Vesk/RUVO/Catalog/Data/CatalogResultRecords.hpp"

namespace Vesk::RUVO::Catalog::Data {

// A provider callback with its native arguments boxed in order (instance id, argument texts).
using GetDataCallbackDelegate = std::function<CatalogProviderGetDataResponse(const std::vector<std::any>&)>;

class GetDataCallbackHandler {
public:
    static constexpr std::int32_t InvalidId = -1;

    explicit GetDataCallbackHandler(std::int32_t id) : Id(id) {}
    GetDataCallbackHandler(const GetDataCallbackHandler&) = delete;
    GetDataCallbackHandler& operator=(const GetDataCallbackHandler&) = delete;

    const std::int32_t Id;
    std::intptr_t Address() const noexcept { return static_cast<std::intptr_t>(Id); }

    // A callback id already present keeps its first callback; the duplicate is logged.
    void RegisterCallback(std::int32_t callbackId, GetDataCallbackDelegate callback);
    // Null (logged) when nothing is registered under the id.
    GetDataCallbackDelegate GetCallback(std::int32_t callbackId) const;
    void ClearCallbacks();
    // Clears the callbacks and leaves the registry.
    void Dispose();

private:
    mutable std::mutex mutex_;
    std::map<std::int32_t, GetDataCallbackDelegate> callbacks_;
};

class GetDataCallbackManager {
public:
    using HandlerPtr = std::shared_ptr<GetDataCallbackHandler>;
    using IdSource = std::function<std::int32_t()>;

    // A handler under a fresh id: a draw that is taken (or -1 or 0) is drawn again, up to 3
    // tries; then the failure is logged and an unregistered handler with id -1 is returned.
    static HandlerPtr CreateHandler();
    // The handler under the low 32 bits of `address`, or a new unregistered one with id -1 (logged).
    static HandlerPtr GetHandler(std::intptr_t address);
    static void RegisterCallback(const HandlerPtr& handler, std::int32_t callbackId, GetDataCallbackDelegate callback);
    static GetDataCallbackDelegate GetCallback(const HandlerPtr& handler, std::int32_t callbackId);
    // The handler's id sign-extended when it is registered; 0 (logged) otherwise.
    static std::intptr_t GetAddress(const HandlerPtr& handler);
    static void RemoveHandler(const GetDataCallbackHandler& handler);
    static void ClearAll();
    static std::size_t RegisteredCount();
    // Where ids are drawn from; empty restores the default (random GUID words). Tests
    // force collisions with it.
    static void SetIdSource(IdSource source);
};

}  // namespace Vesk::RUVO::Catalog::Data
