/*
 * Declares the catalog as a NativeModule set up by a compile-time descriptor and offered to
 * callers through ICatalog. Loads and resolves take a callback, a handler reference and an
 * optional dispatcher, and the library answers through the static functions, which get native
 * values and a user data pointer. Queries without a callback return their result directly. Data
 * providers follow a longer path: their two callbacks outlast the registering call and serve the
 * library until the id is unregistered or replaced.
 */
#pragma once
// The module over libruvo-catalog.
//
// Data providers are kept by their id text, process-wide. Each registration gets an opaque
// key of its own (never reused), which is the user data the library hands back, so two ids
// that would share a hash are never confused. Registering an id again replaces the earlier
// registration (unregister, then register). The library calls the provider synchronously
// on its own thread; the registry is guarded, as those threads read it while the game's
// thread changes it.
//
// Queries return copies and always hand the native result back (0 included).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Vesk/RUVO/Catalog/API/ICatalog.hpp"
#include "Vesk/RUVO/ModuleApiBase/Bindings/NativeModule.hpp"

// A forward declaration is enough for the alias in CatalogDescriptor, which only names the type;
// code that reads its fields needs the full definition.
struct CatalogModule;

namespace Vesk::RUVO::Catalog::API {

// Settings handed to NativeModule as a template argument, so no object of this type is needed. The
// library and symbol names are plain strings, which the compiler cannot check against the real
// exports.
struct CatalogDescriptor {
    using Block = ::CatalogModule;
    static constexpr std::string_view ModuleName = "Catalog";
    static constexpr const char* LibraryName = "libruvo-catalog";
    static constexpr const char* InstantiateSymbol = "ruvo_catalog_instantiate";
    static constexpr const char* FreeSymbol = "ruvo_catalog_free";
    // Listed in the same order as the first seven constructor parameters, from the logger to the
    // URL provider; a new dependency belongs at the same place in both.
    static constexpr ModuleApiBase::ModuleType Dependencies[] = {
        ModuleApiBase::ModuleType::Logger,          ModuleApiBase::ModuleType::FileSystem,
        ModuleApiBase::ModuleType::JsonRpc,         ModuleApiBase::ModuleType::Time,
        ModuleApiBase::ModuleType::RootDirProvider, ModuleApiBase::ModuleType::TaskQueue,
        ModuleApiBase::ModuleType::UrlProvider};
};

// Combines the binding machinery of NativeModule with the ICatalog contract, so callers can hold
// either this class or the interface alone.
class Catalog : public ModuleApiBase::Bindings::NativeModule<CatalogDescriptor>, public ICatalog {
public:
    using Descriptor = CatalogDescriptor;
    using Dependency = const ModuleApiBase::IRuvoModule*;
    // The ids 0 to 6 follow the order of the static functions at the foot of the class, one for
    // each. They are not success and failure pairs as in ActionCode: a resolve reports both
    // outcomes through one callback. A callback has to be filed under the id that its static
    // function uses, so both sides change together.
    static constexpr std::int32_t RuvoCatalogApiRegisterDataProviderGetDataCallbackId = 0;
    static constexpr std::int32_t RuvoCatalogApiRegisterDataProviderDeallocatorCallbackId = 1;
    static constexpr std::int32_t RuvoCatalogApiLoadProductsLoadProductsCallbackId = 2;
    static constexpr std::int32_t RuvoCatalogApiLoadBundledProductsLoadProductsCallbackId = 3;
    static constexpr std::int32_t RuvoCatalogApiResolveProductsResolveProductsCallbackId = 4;
    static constexpr std::int32_t RuvoCatalogApiResolveProductsByProductGroupResolveProductsCallbackId = 5;
    static constexpr std::int32_t RuvoCatalogApiResolveProductsByProductGroupOnClientResolveProductsCallbackId = 6;

    // Null modules reach the library as 0. No instance throws "Unable to instantiate Catalog Module.".
    Catalog(Dependency logger, Dependency fileSystem, Dependency jsonRpc, Dependency time, Dependency rootDirProvider,
            Dependency taskQueue, Dependency urlProvider, DispatcherPtr callbackThreadDispatcher = nullptr);

    // A null provider id throws NullReferenceException (Unregister after calling the library).
    void RegisterDataProvider(const std::optional<std::string>& providerId,
                              Data::CatalogProviderGetDataCallback getDataCallback,
                              Data::CatalogDataDeallocatorCallback deallocatorCallback) override;
    void UnregisterDataProvider(const std::optional<std::string>& providerId) override;
    // The handler is a non-const reference, so the caller must pass a variable of its own, and the
    // call may put a different handler in it.
    void LoadProducts(Data::CatalogLoadProductsCallback loadProductsCallback, HandlerPtr& nativeAllocationsHandler,
                      DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Answers in two ways: the returned value describes the call itself, and the callback receives
    // a load result with the cache info.
    Data::CatalogLoadBundleResult LoadBundledProducts(const std::optional<std::string>& bundledProductsPath,
                                                      Data::CatalogLoadProductsCallback loadProductsCallback,
                                                      HandlerPtr& nativeAllocationsHandler,
                                                      DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // An empty optional differs from a result that lists nothing, so callers have to test for a
    // value before using it.
    std::optional<Data::CatalogGetExternalPricesResult> GetExternalPrices() override;
    std::optional<Data::CatalogGetProductGroupResult> GetProductGroup(const std::optional<std::string>& productGroupName) override;
    std::optional<Data::CatalogGetProductsResult> GetProducts(const std::optional<std::string>& productGroupName) override;
    void ResolveProducts(const StringArray* productIdentifiers, const std::optional<std::string>& dataProviderInstanceId,
                         Data::CatalogResolveProductsCallback resolveProductsCallback, HandlerPtr& nativeAllocationsHandler,
                         DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void ResolveProductsByProductGroup(const std::optional<std::string>& productGroupName,
                                       const std::optional<std::string>& dataProviderInstanceId,
                                       Data::CatalogResolveProductsCallback resolveProductsCallback,
                                       HandlerPtr& nativeAllocationsHandler,
                                       DispatcherPtr callbackThreadDispatcher = nullptr) override;
    // Has the same parameters as ResolveProductsByProductGroup but its own id, 6 instead of 5, so
    // the answers of the two are kept apart.
    void ResolveProductsByProductGroupOnClient(const std::optional<std::string>& productGroupName,
                                               const std::optional<std::string>& dataProviderInstanceId,
                                               Data::CatalogResolveProductsCallback resolveProductsCallback,
                                               HandlerPtr& nativeAllocationsHandler,
                                               DispatcherPtr callbackThreadDispatcher = nullptr) override;
    void ClearCache() override;
    Data::CatalogCacheInfo GetCacheInfo() override;

    // The providers registered in this process (one per id).
    static std::size_t RegisteredProviderCount();

    // Returns its response by value, so the answer has to be complete when the function returns;
    // the work cannot be posted to another thread and finished later. The args pointer leads to
    // argsCount separate C strings.
    static Marshaling_C_API_CatalogProviderGetDataResponse RuvoCatalogApiRegisterDataProviderGetDataCallback(
        const char* instanceId, const char* const* args, std::int32_t argsCount, void* userData) noexcept;
    // Belongs with the function above, as RegisterDataProvider takes both callbacks together. The
    // response comes as an untyped pointer, so the compiler gives no help if the wrong kind is
    // passed.
    static void RuvoCatalogApiRegisterDataProviderDeallocatorCallback(void* response, void* userData) noexcept;
    // The cache info struct is passed by value, so the function holds its own copy of the struct,
    // unlike the product arrays of the resolve callbacks.
    static void RuvoCatalogApiLoadProductsLoadProductsCallback(std::int32_t loadResult,
                                                               Marshaling_C_API_CatalogCacheInfo cacheInfo,
                                                               void* userData) noexcept;
    static void RuvoCatalogApiLoadBundledProductsLoadProductsCallback(std::int32_t loadResult,
                                                                      Marshaling_C_API_CatalogCacheInfo cacheInfo,
                                                                      void* userData) noexcept;
    // One answer can carry both outcomes, each as an array with its own count: if three of five
    // products resolve and two fail, the counts are 3 and 2. The overall status comes separately,
    // so a handler has to look at the failed array too. The arrays are only pointers into memory
    // this side did not allocate, so whatever is needed later has to be copied.
    static void RuvoCatalogApiResolveProductsResolveProductsCallback(
        std::int32_t status, const Marshaling_C_API_CatalogResolvedProduct* successProducts,
        std::int32_t successProductsCount, const Marshaling_C_API_CatalogResolvedProduct* failedProducts,
        std::int32_t failedProductsCount, void* userData) noexcept;
    static void RuvoCatalogApiResolveProductsByProductGroupResolveProductsCallback(
        std::int32_t status, const Marshaling_C_API_CatalogResolvedProduct* successProducts,
        std::int32_t successProductsCount, const Marshaling_C_API_CatalogResolvedProduct* failedProducts,
        std::int32_t failedProductsCount, void* userData) noexcept;
    static void RuvoCatalogApiResolveProductsByProductGroupOnClientResolveProductsCallback(
        std::int32_t status, const Marshaling_C_API_CatalogResolvedProduct* successProducts,
        std::int32_t successProductsCount, const Marshaling_C_API_CatalogResolvedProduct* failedProducts,
        std::int32_t failedProductsCount, void* userData) noexcept;
};

}  // namespace Vesk::RUVO::Catalog::API
