// libruvo-catalog stand-in. The catalog is a bundled product file of our own form:
//   {"catalogVersion": "1",
//    "productGroups": [{"name": "shop", "metadata": {"k": "v"}, "products": ["gems"]}],
//    "products": [{"productId": "gems", "visibility": 1, "backendDependent": false,
//                  "provider": "offers",
//                  "displayCandidates": [{"key": "default", "displays": {"title": "Gems"}}],
//                  "priceCandidates": [{"key": "coins", "priceType": 1, "sku": "gems.sku",
//                                       "internalPrices": [{"itemId": 1, "payload": "", "amount": 5}]}],
//                  "contentsCandidates": [{"key": "default", "contents": [{"itemId": 2, "amount": 100}]}],
//                  "metadata": {"tag": "sale"}}]}
// A product naming a "provider" is resolved by asking that provider synchronously (the
// instance id of the resolve, the product id as the one argument); a text answer naming a
// candidate key picks that candidate, anything else the first one. The answer then goes to
// the provider's deallocator and its value block is freed here.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AccountStandin/Json.hpp"
#include "StandinCore/Control.hpp"
#include "StandinCore/Dependencies.hpp"
#include "StandinCore/Export.hpp"
#include "StandinCore/StoreFile.hpp"
#include "ruvo_catalog.h"
#include "thread_signal_stack.h"

namespace {

// 4 shifted left by 20 is 4,194,304 bytes (4 MiB). LoadBundledProducts answers a larger file with
// its parsing error.
constexpr std::size_t MaxProductFileBytes = 4u << 20;

using AccountStandin::Json;

// Serves both display texts and metadata. PairsOut turns either kind into its C form.
struct KeyValue {
    std::string key;
    std::string value;
};

struct ItemAmount {
    uint32_t itemId = 0;
    std::string payload;
    uint32_t amount = 0;
};

struct DisplayCandidate {
    std::string key;
    std::vector<KeyValue> displays;
};

// hasSku keeps a missing sku apart from an empty one: the C form gets a null pointer for the first
// and a pointer to "" for the second.
struct PriceCandidate {
    std::string key;
    int32_t priceType = 0;
    std::string sku;
    bool hasSku = false;
    std::vector<ItemAmount> internalPrices;
};

struct ContentsCandidate {
    std::string key;
    std::vector<ItemAmount> contents;
};

struct Product {
    std::string productId;
    int32_t visibility = 0;
    bool backendDependent = false;
    // Empty means the product is resolved without asking anyone, which picks by the empty key.
    std::string provider;
    std::vector<DisplayCandidate> displayCandidates;
    std::vector<PriceCandidate> priceCandidates;
    std::vector<ContentsCandidate> contentsCandidates;
    std::vector<KeyValue> metadata;
};

// Members are held as ids, not pointers, so a group may name a product the file does not contain.
// GetProducts skips such an id, while a resolve reports it as failed.
struct ProductGroup {
    std::vector<KeyValue> metadata;
    std::vector<std::string> products;
};

// Holds values only, with no pointers between its parts, so Resolve can copy it whole and work on
// the copy without the lock.
struct Catalog {
    std::string version;
    std::vector<Product> products;
    std::map<std::string, ProductGroup> groups;
};

struct Provider {
    Marshaling_C_API_CatalogProviderGetDataCallback getData;
    Marshaling_C_API_CatalogDataDeallocatorCallback deallocator;
    void* userData;
};

// Owns the C structs and texts of one answer until it is freed.
class Holder {
public:
    // Each text gets its own heap string, so the returned pointer stays valid when texts_ grows.
    // Strings stored directly in the vector could move on growth, and short ones would take their
    // characters with them.
    const char* Text(const std::string& text) {
        texts_.push_back(std::make_unique<std::string>(text));
        return texts_.back()->c_str();
    }
    template <typename T>
    T* Array(const std::size_t count) {
        // A count of 0 still allocates one zeroed element, so callers get a non-null pointer
        // beside a count of 0. The elements start zeroed, which later code relies on for fields it
        // leaves unset. The shared pointer to void remembers how to destroy the typed vector, so
        // one list can hold blocks of different types.
        auto block = std::make_shared<std::vector<T>>(count == 0 ? 1 : count, T{});
        T* const data = block->data();
        arrays_.push_back(std::move(block));
        return data;
    }

private:
    std::vector<std::unique_ptr<std::string>> texts_;
    std::vector<std::shared_ptr<void>> arrays_;
};

struct CatalogImpl {
    StandinCore::Dependencies dependencies;  // as instantiated
    // Guards all the fields below it. It is not recursive, and it is released before providers or
    // callers' callbacks run, so those may call back into the module without a deadlock.
    std::mutex mutex;
    Catalog catalog;
    bool loaded = false;
    Marshaling_C_API_CatalogCacheInfo cacheInfo{0, RUVO_CATALOG_CACHE_SOURCE_NONE};
    std::map<std::string, Provider> providers;
    // Keyed by the address handed to the caller. The entry keeps the Holder, and with it the
    // result and all it points to, alive until the matching free call erases it.
    std::map<const void*, std::unique_ptr<Holder>> results;
    std::vector<std::string> calls;
    // Backs the pointer that ruvo_catalog_standin_calls returns, so the joined text outlives that
    // call.
    std::string callsText;
    // A one-time switch: the next of the three getters that return a result takes it and answers
    // null.
    bool answerNull = false;
};

CatalogImpl& Self(const CatalogState& state) { return *static_cast<CatalogImpl*>(state.impl); }

// Takes the mutex itself, so it must be called before the caller locks; calling it with the lock
// held would deadlock.
void Record(CatalogImpl& self, const std::string& line) {
    const std::lock_guard lock(self.mutex);
    self.calls.push_back(line);
}

// Building a std::string from a null pointer is undefined, so null becomes a visible marker in the
// call log.
std::string OrNull(const char* text) { return text != nullptr ? text : "(null)"; }

// ---- the product file ----

uint32_t UnsignedField(const Json& json, const char* key) {
    const std::int64_t value = json.Int(key, 0);
    // The value is checked as 64-bit before it is narrowed: 4294967295 passes, while -1 and
    // 4294967296 throw instead of wrapping around.
    if (value < 0 || value > std::numeric_limits<uint32_t>::max()) {
        throw std::runtime_error(std::string("field ") + key + " out of range");
    }
    return static_cast<uint32_t>(value);
}

// A missing object gives an empty list, but one of the wrong kind throws. The exception ends in
// LoadBundledProducts, which then rejects the whole file.
std::vector<KeyValue> Pairs(const Json* json) {
    std::vector<KeyValue> pairs;
    if (json == nullptr) {
        return pairs;
    }
    if (!json->IsObject()) {
        throw std::runtime_error("pairs are not an object");
    }
    for (const auto& [key, value] : json->Members()) {
        if (!value.IsString()) {
            throw std::runtime_error("value of " + key + " is not a text");
        }
        pairs.push_back({key, value.AsText()});
    }
    return pairs;
}

// As with Pairs, a null pointer means the field was absent and gives an empty list. A single
// number out of range throws and rejects the file.
std::vector<ItemAmount> Items(const Json* json) {
    std::vector<ItemAmount> items;
    if (json == nullptr) {
        return items;
    }
    for (const Json& item : json->Items()) {
        items.push_back({UnsignedField(item, "itemId"), item.Text("payload"), UnsignedField(item, "amount")});
    }
    return items;
}

// Fills a local catalog and returns it only when every entry was accepted. A throw at any point
// therefore leaves the catalog already in use untouched.
Catalog ParseCatalog(const Json& root) {
    if (!root.IsObject()) {
        throw std::runtime_error("not an object");
    }
    Catalog catalog;
    catalog.version = root.Text("catalogVersion");
    if (const Json* products = root.Find("products")) {
        for (const Json& entry : products->Items()) {
            Product product;
            product.productId = entry.Text("productId");
            // The id is the only key a product is found by, so an empty one is an error.
            // Duplicates are not rejected; FindProduct answers the first.
            if (product.productId.empty()) {
                throw std::runtime_error("a product without productId");
            }
            // Going through UnsignedField makes a negative visibility an error rather than a value
            // that is passed on.
            product.visibility = static_cast<int32_t>(UnsignedField(entry, "visibility"));
            product.backendDependent = entry.Bool("backendDependent");
            product.provider = entry.Text("provider");
            if (const Json* list = entry.Find("displayCandidates")) {
                for (const Json& candidate : list->Items()) {
                    product.displayCandidates.push_back({candidate.Text("key"), Pairs(candidate.Find("displays"))});
                }
            }
            if (const Json* list = entry.Find("priceCandidates")) {
                for (const Json& candidate : list->Items()) {
                    PriceCandidate price;
                    price.key = candidate.Text("key");
                    price.priceType = static_cast<int32_t>(UnsignedField(candidate, "priceType"));
                    const Json* sku = candidate.Find("sku");
                    // A sku that is present but not a text counts as absent. This is milder than
                    // the group members below, where a non-text entry rejects the file.
                    price.hasSku = sku != nullptr && sku->IsString();
                    price.sku = price.hasSku ? sku->AsText() : "";
                    price.internalPrices = Items(candidate.Find("internalPrices"));
                    product.priceCandidates.push_back(std::move(price));
                }
            }
            if (const Json* list = entry.Find("contentsCandidates")) {
                for (const Json& candidate : list->Items()) {
                    product.contentsCandidates.push_back({candidate.Text("key"), Items(candidate.Find("contents"))});
                }
            }
            product.metadata = Pairs(entry.Find("metadata"));
            catalog.products.push_back(std::move(product));
        }
    }
    if (const Json* groups = root.Find("productGroups")) {
        for (const Json& entry : groups->Items()) {
            ProductGroup group;
            group.metadata = Pairs(entry.Find("metadata"));
            if (const Json* members = entry.Find("products")) {
                for (const Json& id : members->Items()) {
                    if (!id.IsString()) {
                        throw std::runtime_error("a group member is not a text");
                    }
                    group.products.push_back(id.AsText());
                }
            }
            // A later group with the same name replaces the earlier one, with both its metadata
            // and its members.
            catalog.groups[entry.Text("name")] = std::move(group);
        }
    }
    return catalog;
}

// Whole seconds since the Unix epoch from the wall clock, so the value can jump when the system
// time is changed.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A linear search that returns the first match. The pointer leads into the given catalog, so it is
// good only while that catalog stays unchanged: callers use it under the lock or on their own
// copy.
const Product* FindProduct(const Catalog& catalog, const std::string& id) {
    for (const Product& product : catalog.products) {
        if (product.productId == id) {
            return &product;
        }
    }
    return nullptr;
}

// ---- C forms ----

Marshaling_C_API_CatalogMetadata* PairsOut(Holder& holder, const std::vector<KeyValue>& pairs) {
    // The array and all its texts belong to the holder, so nothing in the result is freed piece by
    // piece.
    auto* const out = holder.Array<Marshaling_C_API_CatalogMetadata>(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        out[i].key = holder.Text(pairs[i].key);
        out[i].value = holder.Text(pairs[i].value);
    }
    return out;
}

// One template covers internal prices and contents, because both C structs have itemId, payload
// and amount fields. An empty payload becomes a pointer to "", not null.
template <typename CItem>
CItem* ItemsOut(Holder& holder, const std::vector<ItemAmount>& items) {
    auto* const out = holder.Array<CItem>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        out[i].itemId = items[i].itemId;
        out[i].payload = holder.Text(items[i].payload);
        out[i].amount = items[i].amount;
    }
    return out;
}

// Writes every candidate of the product, for callers that want the unresolved form. ResolvedOut is
// the counterpart that reduces each candidate list to one choice.
void ProductOut(Holder& holder, const Product& product, const std::string& version, Marshaling_C_API_CatalogProduct& out) {
    out.productId = holder.Text(product.productId);
    out.catalogVersion = holder.Text(version);
    out.visibilityState = product.visibility;
    out.isBackendDependent = product.backendDependent ? 1 : 0;
    out.displayCandidates = holder.Array<Marshaling_C_API_CatalogDisplayCandidate>(product.displayCandidates.size());
    out.displayCandidatesCount = static_cast<int32_t>(product.displayCandidates.size());
    for (std::size_t i = 0; i < product.displayCandidates.size(); ++i) {
        const DisplayCandidate& candidate = product.displayCandidates[i];
        out.displayCandidates[i].key = holder.Text(candidate.key);
        // Displays are built as metadata pairs and then cast, so the two C structs must keep the
        // same layout. Changing the fields of one without the other would break the displays here
        // and in ResolvedOut.
        out.displayCandidates[i].displays =
            reinterpret_cast<Marshaling_C_API_CatalogDisplay*>(PairsOut(holder, candidate.displays));
        out.displayCandidates[i].displaysCount = static_cast<int32_t>(candidate.displays.size());
    }
    out.priceCandidates = holder.Array<Marshaling_C_API_CatalogPriceCandidate>(product.priceCandidates.size());
    out.priceCandidatesCount = static_cast<int32_t>(product.priceCandidates.size());
    for (std::size_t i = 0; i < product.priceCandidates.size(); ++i) {
        const PriceCandidate& candidate = product.priceCandidates[i];
        out.priceCandidates[i].key = holder.Text(candidate.key);
        out.priceCandidates[i].priceType = candidate.priceType;
        // Null tells the reader that the candidate has no sku; an empty sku in the file still
        // gives a valid pointer.
        out.priceCandidates[i].externalPrice.sku = candidate.hasSku ? holder.Text(candidate.sku) : nullptr;
        out.priceCandidates[i].internalPrices =
            ItemsOut<Marshaling_C_API_CatalogInternalPrice>(holder, candidate.internalPrices);
        out.priceCandidates[i].internalPricesCount = static_cast<int32_t>(candidate.internalPrices.size());
    }
    out.contentsCandidates = holder.Array<Marshaling_C_API_CatalogContentsCandidate>(product.contentsCandidates.size());
    out.contentsCandidatesCount = static_cast<int32_t>(product.contentsCandidates.size());
    for (std::size_t i = 0; i < product.contentsCandidates.size(); ++i) {
        const ContentsCandidate& candidate = product.contentsCandidates[i];
        out.contentsCandidates[i].key = holder.Text(candidate.key);
        out.contentsCandidates[i].contents = ItemsOut<Marshaling_C_API_CatalogContent>(holder, candidate.contents);
        out.contentsCandidates[i].contentsCount = static_cast<int32_t>(candidate.contents.size());
    }
    out.metadata = PairsOut(holder, product.metadata);
    out.metadataCount = static_cast<int32_t>(product.metadata.size());
}

// An exact key match wins, otherwise the first candidate is used, and an empty list gives null.
// With the keys "default" and "coins", "coins" picks the second, while "silver" or an empty key
// falls back to "default".
template <typename Candidate>
const Candidate* Pick(const std::vector<Candidate>& candidates, const std::string& key) {
    for (const Candidate& candidate : candidates) {
        if (candidate.key == key) {
            return &candidate;
        }
    }
    return candidates.empty() ? nullptr : &candidates.front();
}

// Asks the product's provider; answers the candidate key it chose ("" for none). The
// provider's answer goes to its deallocator, then its value block is freed.
std::string Ask(const Provider& provider, const char* instanceId, const std::string& productId) {
    // The argument points into productId and lives only for this call, so a provider that wants to
    // keep it must copy it.
    const char* const args[] = {productId.c_str()};
    Marshaling_C_API_CatalogProviderGetDataResponse response = provider.getData(instanceId, args, 1, provider.userData);
    // The text is copied before the two release steps below, because afterwards the pointer may no
    // longer be read. An answer of another type, or a null text, becomes the empty key.
    std::string key = response.valueType == RUVO_CATALOG_PROVIDER_VALUE_TYPE_STRING && response.value != nullptr
                          ? std::string(response.value)
                          : std::string();
    // Runs for every answer, whatever its type, and must come before the free, since the
    // deallocator is given the response that still points to the value.
    provider.deallocator(&response, provider.userData);
    // The value must come from the malloc family, and the deallocator must not free it while
    // leaving the pointer in place, or it would be freed twice. A null value is harmless to
    // std::free.
    std::free(const_cast<char*>(response.value));
    return key;
}

// The same key is looked up in the three candidate lists separately. In the sample at the top,
// "coins" picks the coins price, while displays and contents have no such key and fall back to
// their "default" entries. An empty list leaves its fields as they are, so out must arrive zeroed,
// as it does from Holder::Array.
void ResolvedOut(Holder& holder, const Product& product, const std::string& version, const std::string& key,
                 Marshaling_C_API_CatalogResolvedProduct& out) {
    out.productId = holder.Text(product.productId);
    out.catalogVersion = holder.Text(version);
    out.visibilityState = product.visibility;
    out.productsStatus = RUVO_CATALOG_RESOLVED_PRODUCT_OK;
    if (const DisplayCandidate* display = Pick(product.displayCandidates, key)) {
        out.displays = reinterpret_cast<Marshaling_C_API_CatalogDisplay*>(PairsOut(holder, display->displays));
        out.displaysCount = static_cast<int32_t>(display->displays.size());
    }
    if (const PriceCandidate* price = Pick(product.priceCandidates, key)) {
        out.priceType = price->priceType;
        out.externalPrice.sku = price->hasSku ? holder.Text(price->sku) : nullptr;
        out.internalPrices = ItemsOut<Marshaling_C_API_CatalogInternalPrice>(holder, price->internalPrices);
        out.internalPricesCount = static_cast<int32_t>(price->internalPrices.size());
    }
    if (const ContentsCandidate* contents = Pick(product.contentsCandidates, key)) {
        out.contents = ItemsOut<Marshaling_C_API_CatalogContent>(holder, contents->contents);
        out.contentsCount = static_cast<int32_t>(contents->contents.size());
    }
    out.metadata = PairsOut(holder, product.metadata);
    out.metadataCount = static_cast<int32_t>(product.metadata.size());
}

// Clears the slot first, so a failed entry carries only its id and status, and all its pointers
// and counts are zero.
void Failed(Holder& holder, const std::string& productId, const int32_t status, Marshaling_C_API_CatalogResolvedProduct& out) {
    out = Marshaling_C_API_CatalogResolvedProduct{};
    out.productId = holder.Text(productId);
    out.productsStatus = status;
}

// Resolves the named products and answers on the calling thread before returning.
void Resolve(CatalogImpl& self, const std::vector<std::string>& ids, const char* instanceId, const bool groupKnown,
             Marshaling_C_API_CatalogResolveProductsCallback callback, void* userData) {
    // The state is copied under the lock and the rest works on the copies. Providers and the
    // callback can then enter the module again, and a ClearCache or a new load in the meantime
    // does not disturb this resolve.
    Catalog catalog;
    std::map<std::string, Provider> providers;
    bool loaded = false;
    {
        const std::lock_guard lock(self.mutex);
        catalog = self.catalog;
        providers = self.providers;
        loaded = self.loaded;
    }
    Holder holder;
    if (!loaded || !groupKnown) {
        // An empty cache takes priority over an unknown group. Without a loaded catalog no group
        // can be found, so the group status alone would mislead.
        const int32_t status = !loaded ? RUVO_CATALOG_RESOLVE_PRODUCTS_CACHE_EMPTY : RUVO_CATALOG_RESOLVE_PRODUCTS_BAD_PRODUCT_GROUP;
        if (callback != nullptr) {
            // Arrays of size 0 still give non-null pointers, so the callback receives valid
            // addresses with counts of 0.
            callback(status, holder.Array<Marshaling_C_API_CatalogResolvedProduct>(0), 0,
                     holder.Array<Marshaling_C_API_CatalogResolvedProduct>(0), 0, userData);
        }
        return;
    }
    // Each id lands in exactly one of the two arrays, and either could receive them all, so both
    // get full size. Three ids with one unknown give a successCount of 2 and a failedCount of 1.
    auto* const success = holder.Array<Marshaling_C_API_CatalogResolvedProduct>(ids.size());
    auto* const failed = holder.Array<Marshaling_C_API_CatalogResolvedProduct>(ids.size());
    int32_t successCount = 0;
    int32_t failedCount = 0;
    for (const std::string& id : ids) {
        const Product* const product = FindProduct(catalog, id);
        if (product == nullptr) {
            Failed(holder, id, RUVO_CATALOG_RESOLVED_PRODUCT_BAD_UNRESOLVED_PRODUCT, failed[failedCount++]);
            continue;
        }
        std::string key;
        // An unregistered provider fails only this product, and the loop goes on with the next id.
        // A product without a provider keeps the empty key.
        if (!product->provider.empty()) {
            const auto found = providers.find(product->provider);
            if (found == providers.end()) {
                Failed(holder, id, RUVO_CATALOG_RESOLVED_PRODUCT_NO_SUCH_PROVIDER, failed[failedCount++]);
                continue;
            }
            key = Ask(found->second, instanceId, id);
        }
        ResolvedOut(holder, *product, catalog.version, key, success[successCount++]);
    }
    // Providers have been asked even when there is no callback. The holder dies when this function
    // returns, so the receiver must copy whatever it needs during the callback.
    if (callback != nullptr) {
        callback(RUVO_CATALOG_RESOLVE_PRODUCTS_OK, success, successCount, failed, failedCount, userData);
    }
}

// ---- table ----

void RegisterDataProvider(CatalogState state, const char* providerId, Marshaling_C_API_CatalogProviderGetDataCallback getData,
                          Marshaling_C_API_CatalogDataDeallocatorCallback deallocator, void* userData) {
    CatalogImpl& self = Self(state);
    // Logged before the arguments are checked, so a refused registration shows up in the call log
    // too.
    Record(self, "register_data_provider:" + OrNull(providerId));
    if (providerId == nullptr || getData == nullptr || deallocator == nullptr) {
        return;
    }
    const std::lock_guard lock(self.mutex);
    // Registering the same id again replaces the earlier provider. A resolve already under way
    // keeps using the one it copied.
    self.providers[providerId] = Provider{getData, deallocator, userData};
}

void UnregisterDataProvider(CatalogState state, const char* providerId) {
    CatalogImpl& self = Self(state);
    Record(self, "unregister_data_provider:" + OrNull(providerId));
    if (providerId == nullptr) {
        return;
    }
    const std::lock_guard lock(self.mutex);
    // Erasing an id that was never registered does nothing.
    self.providers.erase(providerId);
}

// There is no backend here: what a bundled file gave stays as the cache.
void LoadProducts(CatalogState state, Marshaling_C_API_CatalogLoadProductsCallback callback, void* userData) {
    CatalogImpl& self = Self(state);
    Record(self, "load_products");
    // Failure is the answer unless a catalog is loaded, in which case the status says the cache
    // was used. The catalog itself is never changed here.
    int32_t status = RUVO_CATALOG_LOAD_PRODUCTS_FAILED;
    Marshaling_C_API_CatalogCacheInfo info{};
    {
        const std::lock_guard lock(self.mutex);
        if (self.loaded) {
            status = RUVO_CATALOG_LOAD_PRODUCTS_FALLBACK_TO_CACHE;
        }
        info = self.cacheInfo;
    }
    // Called after the lock is released, so the callback may use the module. The cache info goes
    // out as a copy.
    if (callback != nullptr) {
        callback(status, info, userData);
    }
}

int32_t LoadBundledProducts(CatalogState state, const char* path, Marshaling_C_API_CatalogLoadProductsCallback callback,
                            void* userData) {
    CatalogImpl& self = Self(state);
    Record(self, "load_bundled_products:" + OrNull(path));
    // Every failure in this function is told by the return value alone; the callback runs only
    // after a successful load.
    if (path == nullptr) {
        return RUVO_CATALOG_LOAD_BUNDLE_INVALID_PATH;
    }
    const StandinCore::ReadResult read = StandinCore::ReadBounded(path, MaxProductFileBytes);
    // Of the unreadable cases only EACCES is kept apart and reported as access denied. Any other
    // error number is treated like a missing file.
    if (read.status == StandinCore::ReadStatus::Missing ||
        (read.status == StandinCore::ReadStatus::Unreadable && read.errorNumber != EACCES)) {
        return RUVO_CATALOG_LOAD_BUNDLE_INVALID_PATH;  // nothing there, or no regular file
    }
    if (read.status == StandinCore::ReadStatus::Unreadable) {
        return RUVO_CATALOG_LOAD_BUNDLE_ACCESS_DENIED;
    }
    Catalog catalog;
    try {
        // Thrown inside the try block so that an oversized file takes the same path as a malformed
        // one: a warning with the reason, then the parsing error.
        if (read.status == StandinCore::ReadStatus::TooLarge) {
            throw std::runtime_error(read.reason);
        }
        catalog = ParseCatalog(Json::Parse(read.text));
    } catch (const std::exception& fault) {
        StandinCore::Warn(std::string(path) + ": " + fault.what() + "; the products are not loaded");
        return RUVO_CATALOG_LOAD_BUNDLE_PARSING_ERROR;
    }
    Marshaling_C_API_CatalogCacheInfo info{NowSeconds(), RUVO_CATALOG_CACHE_SOURCE_MANUAL};
    {
        const std::lock_guard lock(self.mutex);
        // The new catalog, the flag and the cache info change under one lock, so no reader sees a
        // new catalog with old info. The previous catalog is replaced, not merged.
        self.catalog = std::move(catalog);
        self.loaded = true;
        self.cacheInfo = info;
    }
    if (callback != nullptr) {
        callback(RUVO_CATALOG_LOAD_PRODUCTS_OK, info, userData);
    }
    return RUVO_CATALOG_LOAD_BUNDLE_SUCCESS;
}

// Reading and clearing happen under one lock, so when several getters race, exactly one of them
// takes the null answer.
bool TakeNullAnswer(CatalogImpl& self) {
    const std::lock_guard lock(self.mutex);
    const bool answerNull = self.answerNull;
    self.answerNull = false;
    return answerNull;
}

Marshaling_C_API_CatalogGetExternalPricesResult* GetExternalPrices(CatalogState state) {
    CatalogImpl& self = Self(state);
    Record(self, "get_external_prices");
    // Must stay ahead of the lock below, because TakeNullAnswer locks the same mutex.
    if (TakeNullAnswer(self)) {
        return nullptr;
    }
    auto holder = std::make_unique<Holder>();
    // The result struct lives in the holder that also owns its contents, so erasing one map entry
    // releases everything. Moving the unique pointer into the map does not move the holder, and
    // the address stays the same.
    auto* const result = holder->Array<Marshaling_C_API_CatalogGetExternalPricesResult>(1);
    const std::lock_guard lock(self.mutex);
    std::vector<std::string> skus;
    // Skus come out in file order, and one used by several prices is listed each time. Candidates
    // without a sku are left out.
    for (const Product& product : self.catalog.products) {
        for (const PriceCandidate& price : product.priceCandidates) {
            if (price.hasSku) {
                skus.push_back(price.sku);
            }
        }
    }
    // When nothing is loaded the catalog is empty, so this status goes with a count of 0 and a
    // non-null array.
    result->status = self.loaded ? RUVO_CATALOG_GET_EXTERNAL_PRICES_OK : RUVO_CATALOG_GET_EXTERNAL_PRICES_CACHE_EMPTY;
    result->externalPrices = holder->Array<Marshaling_C_API_CatalogExternalPrice>(skus.size());
    result->externalPricesCount = static_cast<int32_t>(skus.size());
    for (std::size_t i = 0; i < skus.size(); ++i) {
        result->externalPrices[i].sku = holder->Text(skus[i]);
    }
    self.results.emplace(result, std::move(holder));
    return result;
}

Marshaling_C_API_CatalogGetProductGroupResult* GetProductGroup(CatalogState state, const char* name) {
    CatalogImpl& self = Self(state);
    Record(self, "get_product_group:" + OrNull(name));
    if (TakeNullAnswer(self)) {
        return nullptr;
    }
    auto holder = std::make_unique<Holder>();
    auto* const result = holder->Array<Marshaling_C_API_CatalogGetProductGroupResult>(1);
    const std::lock_guard lock(self.mutex);
    // The null test comes first because the lookup would build a std::string from the name. A null
    // name ends up like an unknown group.
    const auto found = name != nullptr ? self.catalog.groups.find(name) : self.catalog.groups.end();
    if (!self.loaded) {
        // productGroup stays null here and in the next branch, since the result was zeroed; it is
        // set only when the status is OK.
        result->status = RUVO_CATALOG_GET_PRODUCT_GROUP_CACHE_EMPTY;
    } else if (found == self.catalog.groups.end()) {
        result->status = RUVO_CATALOG_GET_PRODUCT_GROUP_BAD_PRODUCT_GROUP;
    } else {
        result->status = RUVO_CATALOG_GET_PRODUCT_GROUP_OK;
        result->productGroup = holder->Array<Marshaling_C_API_CatalogProductGroup>(1);
        result->productGroup->catalogVersion = holder->Text(self.catalog.version);
        result->productGroup->metadata = PairsOut(*holder, found->second.metadata);
        result->productGroup->metadataCount = static_cast<int32_t>(found->second.metadata.size());
    }
    // Even an error result is registered, so the caller must free it like a good one.
    self.results.emplace(result, std::move(holder));
    return result;
}

Marshaling_C_API_CatalogGetProductsResult* GetProducts(CatalogState state, const char* name) {
    CatalogImpl& self = Self(state);
    Record(self, "get_products:" + OrNull(name));
    if (TakeNullAnswer(self)) {
        return nullptr;
    }
    auto holder = std::make_unique<Holder>();
    auto* const result = holder->Array<Marshaling_C_API_CatalogGetProductsResult>(1);
    const std::lock_guard lock(self.mutex);
    const auto found = name != nullptr ? self.catalog.groups.find(name) : self.catalog.groups.end();
    if (!self.loaded) {
        result->status = RUVO_CATALOG_GET_PRODUCTS_CACHE_EMPTY;
    } else if (found == self.catalog.groups.end()) {
        result->status = RUVO_CATALOG_GET_PRODUCTS_BAD_PRODUCT_GROUP;
    } else {
        result->status = RUVO_CATALOG_GET_PRODUCTS_OK;
        std::vector<const Product*> members;
        // The order of the group is kept, and ids without a product are dropped silently. A group
        // listing "gems" and an unknown id gives a productsCount of 1.
        for (const std::string& id : found->second.products) {
            if (const Product* product = FindProduct(self.catalog, id)) {
                members.push_back(product);
            }
        }
        result->products = holder->Array<Marshaling_C_API_CatalogProduct>(members.size());
        result->productsCount = static_cast<int32_t>(members.size());
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Texts are copied into the holder, so the result remains valid after the catalog is
            // replaced or cleared.
            ProductOut(*holder, *members[i], self.catalog.version, result->products[i]);
        }
    }
    self.results.emplace(result, std::move(holder));
    return result;
}

// Erasing by address makes a null, unknown or already freed result a no-op. The log marks a null
// one, for example "free_products_result:0".
void FreeResult(CatalogState state, const void* result, const char* entry) {
    CatalogImpl& self = Self(state);
    Record(self, std::string(entry) + (result == nullptr ? ":0" : ""));
    const std::lock_guard lock(self.mutex);
    self.results.erase(result);
}

void FreeExternalPricesResult(CatalogState state, Marshaling_C_API_CatalogGetExternalPricesResult* result) {
    FreeResult(state, result, "free_external_prices_result");
}
void FreeProductGroupResult(CatalogState state, Marshaling_C_API_CatalogGetProductGroupResult* result) {
    FreeResult(state, result, "free_product_group_result");
}
void FreeProductsResult(CatalogState state, Marshaling_C_API_CatalogGetProductsResult* result) {
    FreeResult(state, result, "free_products_result");
}

void ResolveProducts(CatalogState state, const char* const* ids, const int32_t count, const char* instanceId,
                     Marshaling_C_API_CatalogResolveProductsCallback callback, void* userData) {
    CatalogImpl& self = Self(state);
    // Logs whether an array was passed and its count, not the ids: two ids give
    // "resolve_products:array,2".
    Record(self, "resolve_products:" + std::string(ids == nullptr ? "null" : "array") + "," + std::to_string(count));
    std::vector<std::string> list;
    // A null array or a negative count gives an empty list. A null id becomes "", which matches no
    // product, as the parser refuses empty ids, so it is reported as failed.
    for (int32_t i = 0; ids != nullptr && i < count; ++i) {
        list.push_back(ids[i] != nullptr ? ids[i] : "");
    }
    Resolve(self, list, instanceId, true, callback, userData);
}

void ResolveByGroup(CatalogState state, const char* name, const char* instanceId,
                    Marshaling_C_API_CatalogResolveProductsCallback callback, void* userData, const char* entry) {
    CatalogImpl& self = Self(state);
    Record(self, std::string(entry) + ":" + OrNull(name));
    std::vector<std::string> list;
    bool known = false;
    {
        // The member ids are copied in this inner scope because Resolve locks the same mutex
        // again. The group is looked up here and the products from a second snapshot there.
        const std::lock_guard lock(self.mutex);
        const auto found = name != nullptr ? self.catalog.groups.find(name) : self.catalog.groups.end();
        known = found != self.catalog.groups.end();
        if (known) {
            list = found->second.products;
        }
    }
    Resolve(self, list, instanceId, known, callback, userData);
}

// Does the same work as the on-client variant below; they differ only in the name that is logged.
void ResolveProductsByProductGroup(CatalogState state, const char* name, const char* instanceId,
                                   Marshaling_C_API_CatalogResolveProductsCallback callback, void* userData) {
    ResolveByGroup(state, name, instanceId, callback, userData, "resolve_products_by_product_group");
}

void ResolveProductsByProductGroupOnClient(CatalogState state, const char* name, const char* instanceId,
                                           Marshaling_C_API_CatalogResolveProductsCallback callback, void* userData) {
    ResolveByGroup(state, name, instanceId, callback, userData, "resolve_products_by_product_group_on_client");
}

// The deprecated slots are never called by the binding.
void Deprecated() { std::abort(); }

// Only the catalog and its cache info are reset. Providers, the call log and results not yet freed
// stay as they are.
void ClearCache(CatalogState state) {
    CatalogImpl& self = Self(state);
    Record(self, "clear_cache");
    const std::lock_guard lock(self.mutex);
    self.catalog = Catalog{};
    self.loaded = false;
    self.cacheInfo = Marshaling_C_API_CatalogCacheInfo{0, RUVO_CATALOG_CACHE_SOURCE_NONE};
}

Marshaling_C_API_CatalogCacheInfo GetCacheInfo(CatalogState state) {
    CatalogImpl& self = Self(state);
    Record(self, "get_cache_info");
    const std::lock_guard lock(self.mutex);
    return self.cacheInfo;
}

}  // namespace

extern "C" {

RUVO_STANDIN_DEFINE_CONTROL(catalog)

RUVO_STANDIN_EXPORT CatalogModule* ruvo_catalog_instantiate(void* const logger, void* const fileSystem,
                                                            void* const jsonRpc, void* const time,
                                                            void* const rootDirProvider,
                                                            void* const taskQueue, void* const urlProvider) {
    auto& control = StandinCore::LibraryControl();
    if (control.TakeFailure()) {
        control.Report("ruvo_catalog_instantiate failed");
        return nullptr;
    }
    auto* const block = new (std::nothrow) CatalogModule{};
    if (block == nullptr) {
        return nullptr;
    }
    block->state.impl = new CatalogImpl();
    // The values are taken by position and all have the same type, so their order has to follow
    // the parameter list.
    static_cast<CatalogImpl*>(block->state.impl)->dependencies =
        StandinCore::Dependencies{logger, fileSystem, jsonRpc, time, rootDirProvider, taskQueue, urlProvider};
    block->state.internal_ruvo_data = nullptr;
    // The table is filled by position, so the entries must keep the field order of CatalogApi. The
    // two Deprecated entries hold their slots so that ClearCache and GetCacheInfo land in the
    // right ones.
    block->api = CatalogApi{&RegisterDataProvider,
                            &UnregisterDataProvider,
                            &LoadProducts,
                            &LoadBundledProducts,
                            &GetExternalPrices,
                            &FreeExternalPricesResult,
                            &GetProductGroup,
                            &FreeProductGroupResult,
                            &GetProducts,
                            &FreeProductsResult,
                            &ResolveProducts,
                            &ResolveProductsByProductGroup,
                            &ResolveProductsByProductGroupOnClient,
                            &Deprecated,
                            &Deprecated,
                            &ClearCache,
                            &GetCacheInfo};
    control.Report("ruvo_catalog_instantiate");
    return block;
}

RUVO_STANDIN_EXPORT void ruvo_catalog_free(CatalogModule* const instance) {
    if (instance == nullptr) {
        return;
    }
    // The implementation is reached through the block, so it goes first. Results still held by
    // callers are destroyed with it and must not be used afterwards.
    delete static_cast<CatalogImpl*>(instance->state.impl);
    delete instance;
    auto& control = StandinCore::LibraryControl();
    control.CountFree();
    control.Report("ruvo_catalog_free");
}

RUVO_STANDIN_EXPORT int32_t ruvo_catalog_standin_ask_provider(CatalogModule* const instance, const char* const providerId,
                                                              const char* const instanceId, const int32_t threads,
                                                              const int32_t times) {
    CatalogImpl& self = Self(instance->state);
    std::atomic<int32_t> answered{0};
    std::vector<std::thread> workers;
    for (int32_t t = 0; t < threads; ++t) {
        // Capturing by reference is valid because every worker is joined before the function
        // returns.
        workers.emplace_back([&] {
            const ThreadSignalStack::Scope signalStack;
            for (int32_t i = 0; i < times; ++i) {
                // The provider is looked up anew in each round, so registering or unregistering it
                // midway takes effect. It is copied out so that Ask runs without the lock and the
                // workers can call the provider at the same time.
                Provider provider{};
                {
                    const std::lock_guard lock(self.mutex);
                    const auto found = self.providers.find(providerId != nullptr ? providerId : "");
                    if (found == self.providers.end()) {
                        // A round without a registered provider is skipped but still uses up one
                        // of the times.
                        continue;
                    }
                    provider = found->second;
                }
                // Only non-empty text answers count. With 4 threads and 10 times the total is at
                // most 40.
                if (!Ask(provider, instanceId, "probe").empty()) {
                    ++answered;
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    return answered.load();
}

RUVO_STANDIN_EXPORT int32_t ruvo_catalog_standin_provider_count(CatalogModule* const instance) {
    CatalogImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return static_cast<int32_t>(self.providers.size());
}

// Goes up with each non-null getter result and down with each matching free, so a number above 0
// shows results not yet freed.
RUVO_STANDIN_EXPORT int32_t ruvo_catalog_standin_live_results(CatalogModule* const instance) {
    CatalogImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    return static_cast<int32_t>(self.results.size());
}

RUVO_STANDIN_EXPORT const char* ruvo_catalog_standin_calls(CatalogModule* const instance) {
    CatalogImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    // The text is rebuilt each time, so a pointer from an earlier call must not be used after this
    // one. Two calls read as "load_products;get_cache_info".
    self.callsText.clear();
    for (const std::string& call : self.calls) {
        if (!self.callsText.empty()) {
            self.callsText += ';';
        }
        self.callsText += call;
    }
    return self.callsText.c_str();
}

// A flag, not a counter: setting it twice before a getter runs still gives only one null answer.
RUVO_STANDIN_EXPORT void ruvo_catalog_standin_answer_null_next(CatalogModule* const instance) {
    CatalogImpl& self = Self(instance->state);
    const std::lock_guard lock(self.mutex);
    self.answerNull = true;
}

}  // extern "C"

RUVO_STANDIN_DEFINE_DEPENDENCY_ENTRY(catalog, CatalogModule, CatalogImpl)
