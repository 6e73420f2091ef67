#ifndef RUVO_CATALOG_H
#define RUVO_CATALOG_H
/* libruvo-catalog: the product catalog. Products, product groups and external prices come
 * from a bundled product file or the backend; products are resolved against the game's
 * data providers, which the library asks synchronously on its own thread. */
#include <stdint.h>

#include "ruvo_commons.h"

#ifdef __cplusplus
extern "C" {
#endif

/* CatalogPriceType */
enum { RUVO_CATALOG_PRICE_TYPE_UNINITIALIZED = 0, RUVO_CATALOG_PRICE_TYPE_INTERNAL = 1, RUVO_CATALOG_PRICE_TYPE_EXTERNAL = 2 };

/* CatalogProductVisibilityState */
enum {
    RUVO_CATALOG_PRODUCT_VISIBILITY_UNINITIALIZED = 0,
    RUVO_CATALOG_PRODUCT_VISIBILITY_ACTIVE = 1,
    RUVO_CATALOG_PRODUCT_VISIBILITY_INACTIVE = 2,
    RUVO_CATALOG_PRODUCT_VISIBILITY_HIDDEN = 3
};

/* 16 bytes. */
typedef struct Marshaling_C_API_CatalogDisplay {
    const char* key;
    const char* value;
} Marshaling_C_API_CatalogDisplay;

/* 16 bytes. */
typedef struct Marshaling_C_API_CatalogMetadata {
    const char* key;
    const char* value;
} Marshaling_C_API_CatalogMetadata;

/* 8 bytes. */
typedef struct Marshaling_C_API_CatalogExternalPrice {
    const char* sku;
} Marshaling_C_API_CatalogExternalPrice;

/* 24 bytes: itemId 0, payload 8, amount 16. */
typedef struct Marshaling_C_API_CatalogInternalPrice {
    uint32_t itemId;
    const char* payload;
    uint32_t amount;
} Marshaling_C_API_CatalogInternalPrice;

/* 24 bytes: itemId 0, payload 8, amount 16. */
typedef struct Marshaling_C_API_CatalogContent {
    uint32_t itemId;
    const char* payload;
    uint32_t amount;
} Marshaling_C_API_CatalogContent;

/* 24 bytes: key 0, displays 8, displaysCount 16. */
typedef struct Marshaling_C_API_CatalogDisplayCandidate {
    const char* key;
    Marshaling_C_API_CatalogDisplay* displays;
    int32_t displaysCount;
} Marshaling_C_API_CatalogDisplayCandidate;

/* 40 bytes: key 0, priceType 8, internalPrices 16, internalPricesCount 24, externalPrice 32. */
typedef struct Marshaling_C_API_CatalogPriceCandidate {
    const char* key;
    int32_t priceType;
    Marshaling_C_API_CatalogInternalPrice* internalPrices;
    int32_t internalPricesCount;
    Marshaling_C_API_CatalogExternalPrice externalPrice;
} Marshaling_C_API_CatalogPriceCandidate;

/* 24 bytes: key 0, contents 8, contentsCount 16. */
typedef struct Marshaling_C_API_CatalogContentsCandidate {
    const char* key;
    Marshaling_C_API_CatalogContent* contents;
    int32_t contentsCount;
} Marshaling_C_API_CatalogContentsCandidate;

/* 88 bytes; isBackendDependent is last, at 84. */
typedef struct Marshaling_C_API_CatalogProduct {
    const char* productId;
    const char* catalogVersion;
    int32_t visibilityState;
    Marshaling_C_API_CatalogDisplayCandidate* displayCandidates;
    int32_t displayCandidatesCount;
    Marshaling_C_API_CatalogPriceCandidate* priceCandidates;
    int32_t priceCandidatesCount;
    Marshaling_C_API_CatalogContentsCandidate* contentsCandidates;
    int32_t contentsCandidatesCount;
    Marshaling_C_API_CatalogMetadata* metadata;
    int32_t metadataCount;
    uint8_t isBackendDependent;
} Marshaling_C_API_CatalogProduct;

/* CatalogCacheSource */
enum {
    RUVO_CATALOG_CACHE_SOURCE_UNINITIALIZED = 0,
    RUVO_CATALOG_CACHE_SOURCE_NONE = 1,
    RUVO_CATALOG_CACHE_SOURCE_BACKEND = 2,
    RUVO_CATALOG_CACHE_SOURCE_MANUAL = 3
};
/* CatalogGetExternalPricesStatus */
enum {
    RUVO_CATALOG_GET_EXTERNAL_PRICES_UNINITIALIZED = 0,
    RUVO_CATALOG_GET_EXTERNAL_PRICES_OK = 1,
    RUVO_CATALOG_GET_EXTERNAL_PRICES_CACHE_EMPTY = 2
};
/* CatalogGetProductGroupStatus: success is 0 here. */
enum {
    RUVO_CATALOG_GET_PRODUCT_GROUP_OK = 0,
    RUVO_CATALOG_GET_PRODUCT_GROUP_CACHE_EMPTY = 1,
    RUVO_CATALOG_GET_PRODUCT_GROUP_BAD_PRODUCT_GROUP = 2
};
/* CatalogGetProductsStatus */
enum {
    RUVO_CATALOG_GET_PRODUCTS_UNINITIALIZED = 0,
    RUVO_CATALOG_GET_PRODUCTS_OK = 1,
    RUVO_CATALOG_GET_PRODUCTS_CACHE_EMPTY = 2,
    RUVO_CATALOG_GET_PRODUCTS_BAD_PRODUCT_GROUP = 3
};
/* CatalogResolveProductsStatus */
enum {
    RUVO_CATALOG_RESOLVE_PRODUCTS_UNINITIALIZED = 0,
    RUVO_CATALOG_RESOLVE_PRODUCTS_OK = 1,
    RUVO_CATALOG_RESOLVE_PRODUCTS_CACHE_EMPTY = 2,
    RUVO_CATALOG_RESOLVE_PRODUCTS_BAD_PRODUCT_GROUP = 3
};
/* CatalogResolvedProductStatus */
enum {
    RUVO_CATALOG_RESOLVED_PRODUCT_UNINITIALIZED = 0,
    RUVO_CATALOG_RESOLVED_PRODUCT_OK = 1,
    RUVO_CATALOG_RESOLVED_PRODUCT_NO_SUCH_PROVIDER = 2,
    RUVO_CATALOG_RESOLVED_PRODUCT_BAD_UNRESOLVED_PRODUCT = 3,
    RUVO_CATALOG_RESOLVED_PRODUCT_SCRIPT_FAILURE = 4,
    RUVO_CATALOG_RESOLVED_PRODUCT_BAD_RESOLVED_PRODUCT_FROM_SCRIPT = 5,
    RUVO_CATALOG_RESOLVED_PRODUCT_SERVER_HOOK_FAILURE = 6,
    RUVO_CATALOG_RESOLVED_PRODUCT_SERVER_FAILURE = 7
};
/* CatalogLoadProductsStatus */
enum {
    RUVO_CATALOG_LOAD_PRODUCTS_UNINITIALIZED = 0,
    RUVO_CATALOG_LOAD_PRODUCTS_OK = 1,
    RUVO_CATALOG_LOAD_PRODUCTS_FALLBACK_TO_CACHE = 2,
    RUVO_CATALOG_LOAD_PRODUCTS_FAILED = 3,
    RUVO_CATALOG_LOAD_PRODUCTS_MISCONFIGURED = 4
};
/* CatalogLoadBundleResult: success is last here. */
enum {
    RUVO_CATALOG_LOAD_BUNDLE_ACCESS_DENIED = 0,
    RUVO_CATALOG_LOAD_BUNDLE_INVALID_PATH = 1,
    RUVO_CATALOG_LOAD_BUNDLE_PARSING_ERROR = 2,
    RUVO_CATALOG_LOAD_BUNDLE_SUCCESS = 3
};
/* CatalogProviderValueType */
enum {
    RUVO_CATALOG_PROVIDER_VALUE_TYPE_UNINITIALIZED = 0,
    RUVO_CATALOG_PROVIDER_VALUE_TYPE_BOOL = 1,
    RUVO_CATALOG_PROVIDER_VALUE_TYPE_INT = 2,
    RUVO_CATALOG_PROVIDER_VALUE_TYPE_DOUBLE = 3,
    RUVO_CATALOG_PROVIDER_VALUE_TYPE_STRING = 4
};

/* 16 bytes: timestamp 0, source 8. Crosses by value. */
typedef struct Marshaling_C_API_CatalogCacheInfo {
    int64_t timestamp;
    int32_t source;
} Marshaling_C_API_CatalogCacheInfo;

/* 24 bytes: status 0, externalPrices 8, externalPricesCount 16. */
typedef struct Marshaling_C_API_CatalogGetExternalPricesResult {
    int32_t status;
    Marshaling_C_API_CatalogExternalPrice* externalPrices;
    int32_t externalPricesCount;
} Marshaling_C_API_CatalogGetExternalPricesResult;

/* 24 bytes: catalogVersion 0, metadata 8, metadataCount 16. */
typedef struct Marshaling_C_API_CatalogProductGroup {
    const char* catalogVersion;
    Marshaling_C_API_CatalogMetadata* metadata;
    int32_t metadataCount;
} Marshaling_C_API_CatalogProductGroup;

/* 16 bytes: status 0, productGroup 8 (0: none). */
typedef struct Marshaling_C_API_CatalogGetProductGroupResult {
    int32_t status;
    Marshaling_C_API_CatalogProductGroup* productGroup;
} Marshaling_C_API_CatalogGetProductGroupResult;

/* 24 bytes: status 0, products 8, productsCount 16. */
typedef struct Marshaling_C_API_CatalogGetProductsResult {
    int32_t status;
    Marshaling_C_API_CatalogProduct* products;
    int32_t productsCount;
} Marshaling_C_API_CatalogGetProductsResult;

/* 96 bytes. */
typedef struct Marshaling_C_API_CatalogResolvedProduct {
    const char* productId;
    const char* catalogVersion;
    int32_t visibilityState;
    int32_t productsStatus;
    Marshaling_C_API_CatalogDisplay* displays;
    int32_t displaysCount;
    int32_t priceType;
    Marshaling_C_API_CatalogInternalPrice* internalPrices;
    int32_t internalPricesCount;
    Marshaling_C_API_CatalogExternalPrice externalPrice;
    Marshaling_C_API_CatalogContent* contents;
    int32_t contentsCount;
    Marshaling_C_API_CatalogMetadata* metadata;
    int32_t metadataCount;
} Marshaling_C_API_CatalogResolvedProduct;

/* 16 bytes: valueType 0, value 8 (malloc'd by the binding; the library frees it). */
typedef struct Marshaling_C_API_CatalogProviderGetDataResponse {
    int32_t valueType;
    const char* value;
} Marshaling_C_API_CatalogProviderGetDataResponse;

/* The library's calls into the game: a data provider's value (answered synchronously on
 * the library's thread), the release of such an answer, and the request callbacks. */
typedef Marshaling_C_API_CatalogProviderGetDataResponse (*Marshaling_C_API_CatalogProviderGetDataCallback)(
    const char* instanceId, const char* const* args, int32_t argsCount, void* userData);
typedef void (*Marshaling_C_API_CatalogDataDeallocatorCallback)(void* response, void* userData);
typedef void (*Marshaling_C_API_CatalogLoadProductsCallback)(int32_t loadResult, Marshaling_C_API_CatalogCacheInfo cacheInfo,
                                                             void* userData);
typedef void (*Marshaling_C_API_CatalogResolveProductsCallback)(
    int32_t status, const Marshaling_C_API_CatalogResolvedProduct* successProducts, int32_t successProductsCount,
    const Marshaling_C_API_CatalogResolvedProduct* failedProducts, int32_t failedProductsCount, void* userData);

/* 16 bytes; the state field is snake case in this library. */
typedef struct CatalogState {
    void* impl;
    void* internal_ruvo_data;
} CatalogState;

/* 136 bytes, 17 entries; 13 and 14 are deprecated and never called. */
typedef struct CatalogApi {
    void (*register_data_provider)(CatalogState state, const char* providerId,
                                   Marshaling_C_API_CatalogProviderGetDataCallback getDataCallback,
                                   Marshaling_C_API_CatalogDataDeallocatorCallback deallocatorCallback, void* userData);
    void (*unregister_data_provider)(CatalogState state, const char* providerId);
    void (*load_products)(CatalogState state, Marshaling_C_API_CatalogLoadProductsCallback loadProductsCallback,
                          void* userData);
    int32_t (*load_bundled_products)(CatalogState state, const char* bundledProductsPath,
                                     Marshaling_C_API_CatalogLoadProductsCallback loadProductsCallback, void* userData);
    Marshaling_C_API_CatalogGetExternalPricesResult* (*get_external_prices)(CatalogState state);
    void (*free_external_prices_result)(CatalogState state, Marshaling_C_API_CatalogGetExternalPricesResult* result);
    Marshaling_C_API_CatalogGetProductGroupResult* (*get_product_group)(CatalogState state, const char* productGroupName);
    void (*free_product_group_result)(CatalogState state, Marshaling_C_API_CatalogGetProductGroupResult* result);
    Marshaling_C_API_CatalogGetProductsResult* (*get_products)(CatalogState state, const char* productGroupName);
    void (*free_products_result)(CatalogState state, Marshaling_C_API_CatalogGetProductsResult* result);
    void (*resolve_products)(CatalogState state, const char* const* productIdentifiers, int32_t productIdentifiersCount,
                             const char* dataProviderInstanceId,
                             Marshaling_C_API_CatalogResolveProductsCallback resolveProductsCallback, void* userData);
    void (*resolve_products_by_product_group)(CatalogState state, const char* productGroupName,
                                              const char* dataProviderInstanceId,
                                              Marshaling_C_API_CatalogResolveProductsCallback resolveProductsCallback,
                                              void* userData);
    void (*resolve_products_by_product_group_on_client)(CatalogState state, const char* productGroupName,
                                                        const char* dataProviderInstanceId,
                                                        Marshaling_C_API_CatalogResolveProductsCallback resolveProductsCallback,
                                                        void* userData);
    void (*resolve_products_on_client_sync_deprecated)(void);
    void (*free_resolve_products_result_deprecated)(void);
    void (*clear_cache)(CatalogState state);
    Marshaling_C_API_CatalogCacheInfo (*get_cache_info)(CatalogState state);
} CatalogApi;

/* 152 bytes. */
typedef struct CatalogModule {
    CatalogState state;
    CatalogApi api;
} CatalogModule;

CatalogModule* ruvo_catalog_instantiate(void* logger, void* fileSystem, void* jsonRpc, void* time, void* rootDirProvider,
                                        void* taskQueue, void* urlProvider);
void ruvo_catalog_free(CatalogModule* instance);

/* Stand-in test control; bindings never call these. */
void ruvo_catalog_standin_fail_next_instantiate(void);
int32_t ruvo_catalog_standin_free_count(void);
void ruvo_catalog_standin_set_report_sink(RuvoStandinReportSink sink, void* userData);
/* Calls the provider registered under providerId `times` times on each of `threads` threads
 * at once (get-data, then the deallocator, then free of the value); answers the number of
 * answers that carried a value. */
int32_t ruvo_catalog_standin_ask_provider(CatalogModule* instance, const char* providerId, const char* instanceId,
                                          int32_t threads, int32_t times);
/* The number of providers the library holds, and of query results not yet freed. */
int32_t ruvo_catalog_standin_provider_count(CatalogModule* instance);
int32_t ruvo_catalog_standin_live_results(CatalogModule* instance);
/* Every table call as a line "entry[:argument]" joined by ';'. */
const char* ruvo_catalog_standin_calls(CatalogModule* instance);
/* The next query of each kind answers a null pointer. */
void ruvo_catalog_standin_answer_null_next(CatalogModule* instance);

/* Test control: the index-th dependency it was instantiated with (parameter order); null past the last. */
void* ruvo_catalog_standin_dependency(const CatalogModule* instance, int32_t index);
#ifdef __cplusplus
}
#endif

#endif
