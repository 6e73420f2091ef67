/*
 * Sets the contract through which game code reaches the catalog without naming the class that
 * binds the library. Loads and resolves report through a callback and take a handler reference
 * with an optional dispatcher, while the queries return optional values and GetCacheInfo a plain
 * one. Names and ids are optional texts throughout, so an absent one stays distinct from an empty
 * one.
 */
#pragma once
// The SDK's product catalog: loading (backend or a bundled product file), queries over what
// the library holds, resolving products against the game's data providers, the cache.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/Catalog/Data/CatalogCallbacks.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsHandler.hpp"
#include "Vesk/RUVO/ModuleApiBase/IRuvoModule.hpp"
#include "Vesk/RUVO/ModuleApiBase/Threading/IThreadDispatcher.hpp"

namespace Vesk::RUVO::Catalog::API {

using HandlerPtr = std::shared_ptr<ModuleApiBase::Callbacks::NativeAllocationsHandler>;
using DispatcherPtr = std::shared_ptr<ModuleApiBase::Threading::IThreadDispatcher>;
using StringArray = std::vector<std::optional<std::string>>;

// IRuvoModule is a virtual base so that a class which also gets it virtually from a module base
// holds a single one. With two, a conversion to IRuvoModule would be ambiguous.
class ICatalog : public virtual ModuleApiBase::IRuvoModule {
public:
    // The callbacks are taken by value, so an implementation can move them into storage that
    // outlasts the call.
    virtual void RegisterDataProvider(const std::optional<std::string>& providerId,
                                      Data::CatalogProviderGetDataCallback getDataCallback,
                                      Data::CatalogDataDeallocatorCallback deallocatorCallback) = 0;
    virtual void UnregisterDataProvider(const std::optional<std::string>& providerId) = 0;
    // Default arguments follow the static type of the caller's pointer or reference, not the
    // override that runs. Catalog repeats the null dispatcher for this reason, and the two
    // defaults have to stay equal.
    virtual void LoadProducts(Data::CatalogLoadProductsCallback loadProductsCallback, HandlerPtr& nativeAllocationsHandler,
                              DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual Data::CatalogLoadBundleResult LoadBundledProducts(const std::optional<std::string>& bundledProductsPath,
                                                              Data::CatalogLoadProductsCallback loadProductsCallback,
                                                              HandlerPtr& nativeAllocationsHandler,
                                                              DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual std::optional<Data::CatalogGetExternalPricesResult> GetExternalPrices() = 0;
    virtual std::optional<Data::CatalogGetProductGroupResult> GetProductGroup(
        const std::optional<std::string>& productGroupName) = 0;
    virtual std::optional<Data::CatalogGetProductsResult> GetProducts(const std::optional<std::string>& productGroupName) = 0;
    // The list is passed by pointer, so a null list can be told from an empty one, and single
    // entries may be absent as well.
    virtual void ResolveProducts(const StringArray* productIdentifiers,
                                 const std::optional<std::string>& dataProviderInstanceId,
                                 Data::CatalogResolveProductsCallback resolveProductsCallback,
                                 HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    // Names a product group where ResolveProducts lists identifiers, so the caller need not know
    // the products in it.
    virtual void ResolveProductsByProductGroup(const std::optional<std::string>& productGroupName,
                                               const std::optional<std::string>& dataProviderInstanceId,
                                               Data::CatalogResolveProductsCallback resolveProductsCallback,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void ResolveProductsByProductGroupOnClient(const std::optional<std::string>& productGroupName,
                                                       const std::optional<std::string>& dataProviderInstanceId,
                                                       Data::CatalogResolveProductsCallback resolveProductsCallback,
                                                       HandlerPtr& nativeAllocationsHandler,
                                                       DispatcherPtr callbackThreadDispatcher = nullptr) = 0;
    virtual void ClearCache() = 0;
    virtual Data::CatalogCacheInfo GetCacheInfo() = 0;
};

}  // namespace Vesk::RUVO::Catalog::API
