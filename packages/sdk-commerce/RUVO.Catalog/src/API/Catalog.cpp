/*
 * Connects the catalog's C interface to typed C++ calls. Queries copy the native result into an
 * owning record and hand the original back. Loads and resolves go through CallWithCallback, which
 * supplies the user data for a static entry; that entry passes it to Deliver under the same
 * callback id, so id and entry have to match. Data providers work differently: their user data is
 * a key into a process-wide registry, and the library gets its answer as the entry's return value.
 * The entries are noexcept, so no exception may pass from them into C code.
 */
#include "Vesk/RUVO/Catalog/API/Catalog.hpp"

#include <any>
#include <limits>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/Catalog/Data/GetDataCallbackManager.hpp"
#include "Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/ArrayExtensions.hpp"
#include "Vesk/RUVO/ModuleApiBase/Marshaling/IntPtrExtensions.hpp"
#include "ruvo_catalog.h"

namespace Vesk::RUVO::Catalog::API {

namespace Marshaling = ModuleApiBase::Marshaling;
using ModuleApiBase::NativeInstanceOf;
using ModuleApiBase::Callbacks::ActionMultiParams;
using ModuleApiBase::Callbacks::Boxed;
using ModuleApiBase::Callbacks::NativeAllocationsManager;

namespace {

// The message .NET gives its NullReferenceException, shared by the null checks below.
constexpr const char* NullReferenceText = "Object reference not set to an instance of an object.";

// One registered provider: the opaque key the library hands back, and where its two
// handlers are registered.
struct ProviderEntry {
    // Travels through the library as a void pointer but is only a number: it is looked up and must
    // never be dereferenced. 0 means not assigned.
    std::intptr_t key = 0;
    // The two addresses belong to different registries: this one to GetDataCallbackManager, the
    // next to NativeAllocationsManager. Looking one up in the other would miss or find an
    // unrelated handler.
    std::intptr_t getDataHandlerAddress = 0;
    std::intptr_t nativeAllocationsHandlerAddress = 0;
};

// The process-wide provider registry, keyed by the provider id's text. A registration or
// unregistration is one step per id (Step), native call included, so two threads changing
// one id cannot leave the library holding a key the registry dropped. The native entries
// only look keys up (Find, under the map lock alone), so a provider answering on a native
// thread never waits for a step.
class ProviderRegistry {
public:
    // A function-local static, so its creation is thread-safe and all Catalog objects share it.
    // Provider ids are therefore one namespace for the process.
    static ProviderRegistry& Instance() {
        static ProviderRegistry registry;
        return registry;
    }
    // Held for the whole of one change of `providerId`.
    std::unique_lock<std::mutex> Step(const std::string& providerId) {
        // The shared pointer is copied out under the map lock, and the wait for the step happens
        // after that lock is released. Waiting with it held would deadlock, because the thread
        // that owns the step needs the same lock for Take and Put.
        std::shared_ptr<std::mutex> step;
        {
            const std::lock_guard lock(mutex_);
            // Makes an empty slot the first time an id is seen; the mutex is then created once and
            // shared by later changes of that id.
            auto& slot = steps_[providerId];
            if (!slot) {
                slot = std::make_shared<std::mutex>();
            }
            step = slot;
        }
        // The mutex lives as long as the map: ids are few and a step's mutex is never dropped.
        return std::unique_lock(*step);
    }
    // Keys run 1, 2, 3 and so on. Since a key is not given out twice, a late native call with an
    // old key finds nothing instead of reaching a newer provider.
    std::intptr_t NewKey() {
        const std::lock_guard lock(mutex_);
        return nextKey_++;
    }
    // Stores the entry of an id that has none (its step has taken the earlier one).
    void Put(const std::string& providerId, const ProviderEntry& entry) {
        const std::lock_guard lock(mutex_);
        // Both maps change under one lock, so a lookup never sees only half of an entry. Putting
        // over an id that still has an entry would leave its old key behind in byKey_, which is
        // why the earlier entry has to be taken first.
        byId_[providerId] = entry;
        byKey_[entry.key] = entry;
    }
    // Removes the entry from both maps and hands it to the caller, who then disposes its handlers.
    // After key 1 was stored for an id, Take returns that entry, Find(1) comes back empty, and a
    // second Take returns nullopt.
    std::optional<ProviderEntry> Take(const std::string& providerId) {
        const std::lock_guard lock(mutex_);
        const auto found = byId_.find(providerId);
        if (found == byId_.end()) {
            return std::nullopt;
        }
        // Copied before the erase, because the erase destroys the element that found refers to.
        const ProviderEntry entry = found->second;
        byKey_.erase(entry.key);
        byId_.erase(found);
        return entry;
    }
    // The answer stays true only while the caller holds the step of this id; without it another
    // thread may change the entry at once.
    bool Contains(const std::string& providerId) {
        const std::lock_guard lock(mutex_);
        return byId_.contains(providerId);
    }
    // Returns a copy, so no lock is held while the provider runs. The entry may be taken right
    // after, so the caller has to cope with handlers that are gone by then.
    std::optional<ProviderEntry> Find(const std::intptr_t key) {
        const std::lock_guard lock(mutex_);
        const auto found = byKey_.find(key);
        if (found == byKey_.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    std::size_t Count() {
        const std::lock_guard lock(mutex_);
        return byId_.size();
    }

private:
    // Guards the three maps and the key counter. It is held for short map operations only and not
    // across a native call.
    std::mutex mutex_;
    std::map<std::string, ProviderEntry> byId_;
    std::map<std::intptr_t, ProviderEntry> byKey_;
    // One mutex per id, kept apart from the entries because it has to outlast them: an id that is
    // unregistered and registered again still uses the same mutex.
    std::map<std::string, std::shared_ptr<std::mutex>> steps_;
    std::intptr_t nextKey_ = 1;  // never 0, never reused
};

// The pointer borrows from the optional and is valid only while that text lives unchanged. An
// empty text gives a pointer to an empty C string, not null.
const char* TextOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

// Returns a reference into the caller's optional, so it must not outlive the argument.
const std::string& RequiredId(const std::optional<std::string>& providerId) {
    if (!providerId) {
        throw ::Runtime::NullReferenceException(NullReferenceText);
    }
    return *providerId;
}

void DisposeProviderHandlers(const ProviderEntry& entry) {
    // If the data handler is no longer registered, GetHandler returns a fresh unregistered one
    // with id -1, so there is no null pointer to guard against here.
    Data::GetDataCallbackManager::GetHandler(entry.getDataHandlerAddress)->Dispose();
    NativeAllocationsManager::GetHandler(entry.nativeAllocationsHandlerAddress)->Dispose();
}

// The native unregistration and the registry entry's release, inside the id's step.
void UnregisterInStep(const CatalogModule& native, const std::string& providerId) {
    // The library lets go of the provider first. Until this call returns it may still use the key,
    // and the entry and its handlers have to be there to answer or to release a value.
    native.api.unregister_data_provider(native.state, providerId.c_str());
    // Empty for an id that was not registered. The native call has been made all the same, and
    // there are no handlers to dispose.
    if (const auto entry = ProviderRegistry::Instance().Take(providerId)) {
        DisposeProviderHandlers(*entry);
    }
}

// A load callback's values, in order.
auto LoadArguments(const std::int32_t loadResult, const Marshaling_C_API_CatalogCacheInfo& cacheInfo) {
    // The order has to match the parameters of CatalogLoadProductsCallback. The cast does not
    // check the number, so a value outside the enum's names is passed on as it is.
    return std::tuple{static_cast<Data::CatalogLoadProductsStatus>(loadResult),
                      Data::CatalogCacheInfo::MarshalingReader::GetInstanceFromNative(cacheInfo)};
}

// Only a negative count can be out of range, as a 32-bit signed integer cannot exceed the maximum
// named in the message. A count of -1 for successProducts reads "Array successProducts is out of
// range. Length -1, max length 2147483647"; 0 passes.
void CheckCallbackCount(const std::int32_t count, const char* name) {
    if (count < 0) {
        throw ::Runtime::IndexOutOfRangeException("Array " + std::string(name) + " is out of range. Length " +
                                                  std::to_string(count) + ", max length " +
                                                  std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
}

// A resolve callback's values, in order; both counts are checked before anything is read.
auto ResolveArguments(const std::int32_t status, const Marshaling_C_API_CatalogResolvedProduct* success,
                      const std::int32_t successCount, const Marshaling_C_API_CatalogResolvedProduct* failed,
                      const std::int32_t failedCount) {
    CheckCallbackCount(successCount, "successProducts");
    CheckCallbackCount(failedCount, "failedProducts");
    using Reader = Data::CatalogResolvedProduct::MarshalingReader;
    // Status, successes, failures: the order of CatalogResolveProductsCallback. Both lists have
    // the same type, so swapping them would compile and go unnoticed.
    return std::tuple{static_cast<Data::CatalogResolveProductsStatus>(status),
                      Reader::GetArray(Marshaling::ToAddress(success), successCount),
                      Reader::GetArray(Marshaling::ToAddress(failed), failedCount)};
}

// A query: the result copied, then the native result handed back, 0 included. A reader
// failure reaches the caller and leaves the result with the library.
template <typename Record, typename NativeResult, typename Free>
std::optional<Record> CopyAndFree(NativeResult* const result, Free&& free) {
    // The copy has to be finished before the free, since the reader walks memory that belongs to
    // the library. The returned record owns its data and needs nothing from the native result.
    std::optional<Record> record = Record::MarshalingReader::GetInstance(Marshaling::ToAddress(result));
    free(result);
    return record;
}

}  // namespace

Catalog::Catalog(Dependency logger, Dependency fileSystem, Dependency jsonRpc, Dependency time,
                 Dependency rootDirProvider, Dependency taskQueue, Dependency urlProvider,
                 DispatcherPtr callbackThreadDispatcher)
    : NativeModule(std::move(callbackThreadDispatcher)) {
    // The seven dependencies are handed over as native instances, in the order the C function's
    // parameters require. The template argument gives Instantiate the exact type of that function.
    Instantiate<decltype(&::ruvo_catalog_instantiate)>(
        NativeInstanceOf(logger), NativeInstanceOf(fileSystem), NativeInstanceOf(jsonRpc), NativeInstanceOf(time),
        NativeInstanceOf(rootDirProvider), NativeInstanceOf(taskQueue), NativeInstanceOf(urlProvider));
}

// Puts both callbacks behind handlers, replaces an earlier provider of the same id, and then tells
// the library. Only the replacement and the native registration run inside the id's step.
void Catalog::RegisterDataProvider(const std::optional<std::string>& providerId,
                                   Data::CatalogProviderGetDataCallback getDataCallback,
                                   Data::CatalogDataDeallocatorCallback deallocatorCallback) {
    const auto native = Native();
    // A null id throws here, before any handler exists, so there is nothing to undo.
    const std::string& id = RequiredId(providerId);
    const auto getDataHandler = Data::GetDataCallbackManager::CreateHandler();
    // Turns the boxed arguments back into typed ones: index 0 is the instance id, index 1 the
    // argument texts. any_cast needs exactly the types that the native entry boxes, otherwise it
    // throws bad_any_cast.
    Data::GetDataCallbackManager::RegisterCallback(
        getDataHandler, RuvoCatalogApiRegisterDataProviderGetDataCallbackId,
        [callback = std::move(getDataCallback)](const std::vector<std::any>& arguments) {
            // An empty callback is accepted at registration and fails only when the library asks
            // for a value. The entry catches the exception and answers with a zeroed response.
            if (!callback) {
                throw ::Runtime::NullReferenceException(NullReferenceText);
            }
            return callback(std::any_cast<std::optional<std::string>>(arguments.at(0)),
                            std::any_cast<std::vector<std::optional<std::string>>>(arguments.at(1)));
        });
    const auto allocationsHandler = NativeAllocationsManager::CreateHandler();
    RegisterCallback(allocationsHandler, RuvoCatalogApiRegisterDataProviderDeallocatorCallbackId,
                     Boxed(std::move(deallocatorCallback)), nullptr);  // the module's dispatcher
    auto& registry = ProviderRegistry::Instance();
    // Held until the function returns, so the removal of the old provider, the new entry and the
    // native registration appear as one change to other threads using this id.
    const auto step = registry.Step(id);
    // Registering an id again replaces its provider. The old one leaves the library and its
    // handlers are disposed before the new entry is stored, as Put requires.
    if (registry.Contains(id)) {
        UnregisterInStep(native.block, id);
    }
    // If the id was first registered under key 1 and no other key was drawn since, the replacement
    // gets key 2, and a late call that still carries 1 is answered as an unknown provider.
    const ProviderEntry entry{registry.NewKey(), Data::GetDataCallbackManager::GetAddress(getDataHandler),
                              NativeAllocationsManager::GetAddress(allocationsHandler)};
    // Stored before the native call, because the library may use the key as soon as it has it, and
    // the entry has to find it by then.
    registry.Put(id, entry);
    // The two static functions are the same for all providers; only the key passed as user data
    // tells the entries which provider is meant.
    native.api.register_data_provider(native.state, id.c_str(), &RuvoCatalogApiRegisterDataProviderGetDataCallback,
                                      &RuvoCatalogApiRegisterDataProviderDeallocatorCallback,
                                      Marshaling::ToPointer(entry.key));
}

void Catalog::UnregisterDataProvider(const std::optional<std::string>& providerId) {
    const auto native = Native();
    if (!providerId) {
        // Null is still passed to the library before the exception is raised. The registry is not
        // touched, as there is no id to look up.
        native.api.unregister_data_provider(native.state, nullptr);
        RequiredId(providerId);  // throws
    }
    // The same step that registration takes, so an unregistration cannot fall between another
    // thread's new entry and its native registration.
    const auto step = ProviderRegistry::Instance().Step(*providerId);
    UnregisterInStep(native.block, *providerId);
}

// Counts the providers of the whole process and not those of one Catalog object, and needs no
// native instance for it.
std::size_t Catalog::RegisteredProviderCount() { return ProviderRegistry::Instance().Count(); }

void Catalog::LoadProducts(Data::CatalogLoadProductsCallback loadProductsCallback, HandlerPtr& nativeAllocationsHandler,
                           DispatcherPtr callbackThreadDispatcher) {
    // The callback id has to be the one that RuvoCatalogApiLoadProductsLoadProductsCallback passes
    // to Deliver, because the boxed callback is stored under it.
    CallWithCallback(nativeAllocationsHandler, RuvoCatalogApiLoadProductsLoadProductsCallbackId,
                     Boxed(std::move(loadProductsCallback)), std::move(callbackThreadDispatcher),
                     [](const Block& native, void* const userData) {
                         native.api.load_products(native.state, &RuvoCatalogApiLoadProductsLoadProductsCallback, userData);
                     });
}

Data::CatalogLoadBundleResult Catalog::LoadBundledProducts(const std::optional<std::string>& bundledProductsPath,
                                                           Data::CatalogLoadProductsCallback loadProductsCallback,
                                                           HandlerPtr& nativeAllocationsHandler,
                                                           DispatcherPtr callbackThreadDispatcher) {
    // The return value is the library's immediate answer to the request. The outcome of the load
    // itself comes separately, as the status given to the callback.
    return CallWithCallback(nativeAllocationsHandler, RuvoCatalogApiLoadBundledProductsLoadProductsCallbackId,
                            Boxed(std::move(loadProductsCallback)), std::move(callbackThreadDispatcher),
                            [&bundledProductsPath](const Block& native, void* const userData) {
                                return static_cast<Data::CatalogLoadBundleResult>(native.api.load_bundled_products(
                                    native.state, TextOrNull(bundledProductsPath),
                                    &RuvoCatalogApiLoadBundledProductsLoadProductsCallback, userData));
                            });
}

std::optional<Data::CatalogGetExternalPricesResult> Catalog::GetExternalPrices() {
    const auto native = Native();
    // The lambda hands the result to the free function made for this kind of result; the three
    // query results each have their own, and they must not be mixed.
    return CopyAndFree<Data::CatalogGetExternalPricesResult>(
        native.api.get_external_prices(native.state),
        [&native](auto* result) { native.api.free_external_prices_result(native.state, result); });
}

std::optional<Data::CatalogGetProductGroupResult> Catalog::GetProductGroup(const std::optional<std::string>& productGroupName) {
    const auto native = Native();
    // A null group name reaches the library as a null pointer, while an empty name arrives as an
    // empty string.
    return CopyAndFree<Data::CatalogGetProductGroupResult>(
        native.api.get_product_group(native.state, TextOrNull(productGroupName)),
        [&native](auto* result) { native.api.free_product_group_result(native.state, result); });
}

std::optional<Data::CatalogGetProductsResult> Catalog::GetProducts(const std::optional<std::string>& productGroupName) {
    const auto native = Native();
    // Copies the whole product graph before the native result is freed, so the products stay
    // usable after the call.
    return CopyAndFree<Data::CatalogGetProductsResult>(
        native.api.get_products(native.state, TextOrNull(productGroupName)),
        [&native](auto* result) { native.api.free_products_result(native.state, result); });
}

void Catalog::ResolveProducts(const StringArray* productIdentifiers,
                              const std::optional<std::string>& dataProviderInstanceId,
                              Data::CatalogResolveProductsCallback resolveProductsCallback,
                              HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // The lambda captures the arguments by reference, so it has to run before this method returns.
    CallWithCallback(
        nativeAllocationsHandler, RuvoCatalogApiResolveProductsResolveProductsCallbackId,
        Boxed(std::move(resolveProductsCallback)), std::move(callbackThreadDispatcher),
        [&](const Block& native, void* const userData) {
            // A missing array and an empty one both count as length 0.
            const std::size_t length = productIdentifiers != nullptr ? productIdentifiers->size() : 0;
            // Checked before the narrowing below: 2147483648 entries would become a negative
            // count. The throw also comes before the allocation, so no native memory is left
            // behind.
            if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
                throw ::Runtime::IndexOutOfRangeException("Array productIdentifiers length is out of range. Length: " +
                                                          std::to_string(length) + ", max length: " +
                                                          std::to_string(std::numeric_limits<std::int32_t>::max()));
            }
            const auto count = static_cast<std::int32_t>(length);
            const Marshaling::NativeAddress identifiers =
                Marshaling::ArrayExtensions::MarshalingAllocMemoryForStringArray(productIdentifiers);
            // The blocks live for the call only: the library copies what it keeps.
            struct Release {
                // The destructor frees the strings when the lambda is left, whether normally or by
                // an exception. It needs the count as well as the address, because the strings are
                // separate from the array that points to them.
                Marshaling::NativeAddress address;
                std::int32_t count;
                ~Release() { Marshaling::IntPtrExtensions::FreeStringArray(address, count); }
            } const release{identifiers, count};
            // The texts behind TextOrNull belong to the caller's optionals, which outlive this
            // call, so only the identifier array needs freeing.
            native.api.resolve_products(native.state, static_cast<const char* const*>(Marshaling::ToPointer(identifiers)),
                                        count, TextOrNull(dataProviderInstanceId),
                                        &RuvoCatalogApiResolveProductsResolveProductsCallback, userData);
        });
}

void Catalog::ResolveProductsByProductGroup(const std::optional<std::string>& productGroupName,
                                            const std::optional<std::string>& dataProviderInstanceId,
                                            Data::CatalogResolveProductsCallback resolveProductsCallback,
                                            HandlerPtr& nativeAllocationsHandler, DispatcherPtr callbackThreadDispatcher) {
    // Uses a callback id and a static entry of its own, although the callback has the same
    // signature as in ResolveProducts. Keep the two paired when copying this method.
    CallWithCallback(nativeAllocationsHandler, RuvoCatalogApiResolveProductsByProductGroupResolveProductsCallbackId,
                     Boxed(std::move(resolveProductsCallback)), std::move(callbackThreadDispatcher),
                     [&](const Block& native, void* const userData) {
                         native.api.resolve_products_by_product_group(native.state, TextOrNull(productGroupName),
                                            TextOrNull(dataProviderInstanceId),
                                            &RuvoCatalogApiResolveProductsByProductGroupResolveProductsCallback, userData);
                     });
}

void Catalog::ResolveProductsByProductGroupOnClient(const std::optional<std::string>& productGroupName,
                                                    const std::optional<std::string>& dataProviderInstanceId,
                                                    Data::CatalogResolveProductsCallback resolveProductsCallback,
                                                    HandlerPtr& nativeAllocationsHandler,
                                                    DispatcherPtr callbackThreadDispatcher) {
    // Differs from ResolveProductsByProductGroup in the native function it calls, and in the id
    // and entry that go with it.
    CallWithCallback(nativeAllocationsHandler, RuvoCatalogApiResolveProductsByProductGroupOnClientResolveProductsCallbackId,
                     Boxed(std::move(resolveProductsCallback)), std::move(callbackThreadDispatcher),
                     [&](const Block& native, void* const userData) {
                         native.api.resolve_products_by_product_group_on_client(native.state, TextOrNull(productGroupName),
                                            TextOrNull(dataProviderInstanceId),
                                            &RuvoCatalogApiResolveProductsByProductGroupOnClientResolveProductsCallback, userData);
                     });
}

void Catalog::ClearCache() {
    const auto native = Native();
    // Clears what the library holds. Records returned earlier are independent copies and stay as
    // they were.
    native.api.clear_cache(native.state);
}

Data::CatalogCacheInfo Catalog::GetCacheInfo() {
    const auto native = Native();
    // The struct comes back by value, so unlike the three queries above there is no native result
    // to free.
    return Data::CatalogCacheInfo::MarshalingReader::GetInstanceFromNative(native.api.get_cache_info(native.state));
}

// Called by the library when it needs a value from a provider. It finds the provider by its key,
// boxes the arguments, runs the game's callback on the calling thread and returns the answer in C
// form. An unknown key, a missing callback or an exception gives a zeroed response.
Marshaling_C_API_CatalogProviderGetDataResponse Catalog::RuvoCatalogApiRegisterDataProviderGetDataCallback(
    const char* const instanceId, const char* const* const args, const std::int32_t argsCount, void* const userData) noexcept {
    try {
        const auto entry = ProviderRegistry::Instance().Find(reinterpret_cast<std::intptr_t>(userData));
        // Happens when the key is no longer registered, for example when the provider was replaced
        // or removed in the meantime.
        if (!entry) {
            return {};
        }
        const auto handler = Data::GetDataCallbackManager::GetHandler(entry->getDataHandlerAddress);
        const Data::GetDataCallbackDelegate callback =
            Data::GetDataCallbackManager::GetCallback(handler, RuvoCatalogApiRegisterDataProviderGetDataCallbackId);
        if (!callback) {
            return {};
        }
        // Thrown inside the try, so a negative count ends in the catch below and not in the
        // library. It is tested before the argument array is read.
        if (argsCount < 0) {
            throw ::Runtime::IndexOutOfRangeException("Index was outside the bounds of the array.");
        }
        // The order and the types have to agree with the any_casts in RegisterDataProvider: the
        // optional instance id first, then the vector of optional texts.
        const std::vector<std::any> arguments{
            std::any(Marshaling::IntPtrExtensions::AsString(Marshaling::ToAddress(instanceId))),
            std::any(Marshaling::IntPtrExtensions::AsStringArray(Marshaling::ToAddress(args), argsCount))};
        // The answer is a temporary, and ToNative copies its text before the temporary is
        // destroyed, so the returned struct does not point into it.
        return callback(arguments).ToNative();
    } catch (...) {
        // An exception leaving a noexcept function would end the process, so it is passed to the
        // common callback handler and the library gets a zeroed response.
        NativeAllocationsManager::OnCallbackException(std::current_exception(),
                                                      "Catalog.RuvoCatalogApiRegisterDataProviderGetDataCallback");
        return {};
    }
}

// Tells the game that the library has finished with an answer. The key leads to the same entry as
// for the data request, but to its other handler, the one in NativeAllocationsManager.
void Catalog::RuvoCatalogApiRegisterDataProviderDeallocatorCallback(void* const response, void* const userData) noexcept {
    try {
        const auto entry = ProviderRegistry::Instance().Find(reinterpret_cast<std::intptr_t>(userData));
        // Without an entry there is no callback to tell, so the release is passed over quietly.
        if (!entry) {
            return;
        }
        const auto handler = NativeAllocationsManager::GetHandler(entry->nativeAllocationsHandlerAddress);
        const ActionMultiParams callback =
            NativeAllocationsManager::GetCallback(handler, RuvoCatalogApiRegisterDataProviderDeallocatorCallbackId);
        if (!callback) {
            return;
        }
        // At once, on this thread: the library frees the answer when this returns. Through
        // the handler, so that unregistering waits for a release in progress.
        handler->Invoke([&] { callback(std::vector<std::any>{std::any(response)}); });
    } catch (...) {
        // As in the data entry, the exception stops here because the function is noexcept; there
        // is no value to return.
        NativeAllocationsManager::OnCallbackException(std::current_exception(),
                                                      "Catalog.RuvoCatalogApiRegisterDataProviderDeallocatorCallback");
    }
}

void Catalog::RuvoCatalogApiLoadProductsLoadProductsCallback(const std::int32_t loadResult,
                                                             const Marshaling_C_API_CatalogCacheInfo cacheInfo,
                                                             void* const userData) noexcept {
    // The lambda refers to this function's parameters, so Deliver has to run it before returning.
    // Building the arguments there leaves any failure in the conversion to Deliver.
    Deliver("Catalog.RuvoCatalogApiLoadProductsLoadProductsCallback", userData,
            RuvoCatalogApiLoadProductsLoadProductsCallbackId, [&] { return LoadArguments(loadResult, cacheInfo); });
}

void Catalog::RuvoCatalogApiLoadBundledProductsLoadProductsCallback(const std::int32_t loadResult,
                                                                    const Marshaling_C_API_CatalogCacheInfo cacheInfo,
                                                                    void* const userData) noexcept {
    // Shares LoadArguments with the entry above but has its own id, so that a bundled load finds
    // the callback stored by LoadBundledProducts.
    Deliver("Catalog.RuvoCatalogApiLoadBundledProductsLoadProductsCallback", userData,
            RuvoCatalogApiLoadBundledProductsLoadProductsCallbackId, [&] { return LoadArguments(loadResult, cacheInfo); });
}

void Catalog::RuvoCatalogApiResolveProductsResolveProductsCallback(
    const std::int32_t status, const Marshaling_C_API_CatalogResolvedProduct* const successProducts,
    const std::int32_t successProductsCount, const Marshaling_C_API_CatalogResolvedProduct* const failedProducts,
    const std::int32_t failedProductsCount, void* const userData) noexcept {
    // Both product arrays belong to the library, so they are copied into owning records during
    // this call; the game's callback gets those copies.
    Deliver("Catalog.RuvoCatalogApiResolveProductsResolveProductsCallback", userData, RuvoCatalogApiResolveProductsResolveProductsCallbackId, [&] {
        return ResolveArguments(status, successProducts, successProductsCount, failedProducts, failedProductsCount);
    });
}

void Catalog::RuvoCatalogApiResolveProductsByProductGroupResolveProductsCallback(
    const std::int32_t status, const Marshaling_C_API_CatalogResolvedProduct* const successProducts,
    const std::int32_t successProductsCount, const Marshaling_C_API_CatalogResolvedProduct* const failedProducts,
    const std::int32_t failedProductsCount, void* const userData) noexcept {
    // The name passed first serves to identify the entry, and the id selects the callback. Both
    // have to be changed together when an entry is copied for a new request.
    Deliver("Catalog.RuvoCatalogApiResolveProductsByProductGroupResolveProductsCallback", userData, RuvoCatalogApiResolveProductsByProductGroupResolveProductsCallbackId, [&] {
        return ResolveArguments(status, successProducts, successProductsCount, failedProducts, failedProductsCount);
    });
}

void Catalog::RuvoCatalogApiResolveProductsByProductGroupOnClientResolveProductsCallback(
    const std::int32_t status, const Marshaling_C_API_CatalogResolvedProduct* const successProducts,
    const std::int32_t successProductsCount, const Marshaling_C_API_CatalogResolvedProduct* const failedProducts,
    const std::int32_t failedProductsCount, void* const userData) noexcept {
    // Takes the same arguments as the two resolve entries above; only the id and the name tie it
    // to the request made on the client.
    Deliver("Catalog.RuvoCatalogApiResolveProductsByProductGroupOnClientResolveProductsCallback", userData, RuvoCatalogApiResolveProductsByProductGroupOnClientResolveProductsCallbackId, [&] {
        return ResolveArguments(status, successProducts, successProductsCount, failedProducts, failedProductsCount);
    });
}

}  // namespace Vesk::RUVO::Catalog::API
