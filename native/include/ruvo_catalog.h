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

#ifdef __cplusplus
}
#endif

#endif
