#pragma once
// The game-facing callbacks of the catalog: a data provider's pair (the value it answers
// synchronously, and the release of an answer) and the request callbacks.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Vesk/RUVO/Catalog/Data/CatalogResultRecords.hpp"

namespace Vesk::RUVO::Catalog::Data {

using CatalogProviderGetDataCallback = std::function<CatalogProviderGetDataResponse(
    std::optional<std::string> instanceId, std::vector<std::optional<std::string>> args)>;
using CatalogDataDeallocatorCallback = std::function<void(void* response)>;
using CatalogLoadProductsCallback = std::function<void(CatalogLoadProductsStatus loadResult, CatalogCacheInfo cacheInfo)>;
using CatalogResolveProductsCallback =
    std::function<void(CatalogResolveProductsStatus status, std::vector<CatalogResolvedProduct> successProducts,
                       std::vector<CatalogResolvedProduct> failedProducts)>;

}  // namespace Vesk::RUVO::Catalog::Data
