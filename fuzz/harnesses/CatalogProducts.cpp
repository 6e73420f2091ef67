// The catalog stand-in's bundled product file: any text gives a catalog or an error; every
// product of a catalog read is found by its id, and its C form, as the library hands it
// out, holds what the file gave it.
#include "../../native/catalog/Catalog.cpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace {

// Aborts instead of using assert, so a broken expectation stops the fuzzer even in builds that
// define NDEBUG.
void Expect(const bool holds) {
    if (!holds) {
        std::abort();
    }
}

// A null pointer matches nothing, not even an empty expected text, and is tested first because
// comparing a string with null is undefined.
bool SameText(const char* text, const std::string& expected) { return text != nullptr && expected == text; }

// Converts one product to both C forms and compares them with the parsed source. One holder serves
// both conversions and lives until the function returns, past the last read of either form.
void CheckProductForm(const Product& product, const std::string& version) {
    Holder holder;
    Marshaling_C_API_CatalogProduct out{};
    ProductOut(holder, product, version, out);
    Expect(SameText(out.productId, product.productId) && SameText(out.catalogVersion, version));
    Expect(out.displayCandidatesCount == static_cast<int32_t>(product.displayCandidates.size()));
    for (std::size_t i = 0; i < product.displayCandidates.size(); ++i) {
        const DisplayCandidate& candidate = product.displayCandidates[i];
        Expect(SameText(out.displayCandidates[i].key, candidate.key));
        Expect(out.displayCandidates[i].displaysCount == static_cast<int32_t>(candidate.displays.size()));
    }
    Expect(out.priceCandidatesCount == static_cast<int32_t>(product.priceCandidates.size()));
    for (std::size_t i = 0; i < product.priceCandidates.size(); ++i) {
        const PriceCandidate& candidate = product.priceCandidates[i];
        Expect(out.priceCandidates[i].priceType == candidate.priceType);
        // A price without a sku must come out as a null pointer, while a sku that is present but
        // empty must come out as an empty text. The two cases stay distinct for a C caller.
        Expect(candidate.hasSku ? SameText(out.priceCandidates[i].externalPrice.sku, candidate.sku)
                                : out.priceCandidates[i].externalPrice.sku == nullptr);
        Expect(out.priceCandidates[i].internalPricesCount == static_cast<int32_t>(candidate.internalPrices.size()));
        for (std::size_t k = 0; k < candidate.internalPrices.size(); ++k) {
            Expect(out.priceCandidates[i].internalPrices[k].amount == candidate.internalPrices[k].amount);
        }
    }
    // Contents are compared by count only, whereas metadata is also compared entry by entry.
    Expect(out.contentsCandidatesCount == static_cast<int32_t>(product.contentsCandidates.size()));
    Expect(out.metadataCount == static_cast<int32_t>(product.metadata.size()));
    for (std::size_t i = 0; i < product.metadata.size(); ++i) {
        Expect(SameText(out.metadata[i].key, product.metadata[i].key) &&
               SameText(out.metadata[i].value, product.metadata[i].value));
    }

    Marshaling_C_API_CatalogResolvedProduct resolved{};
    ResolvedOut(holder, product, version, "", resolved);
    Expect(SameText(resolved.productId, product.productId) && resolved.productsStatus == RUVO_CATALOG_RESOLVED_PRODUCT_OK);
    // With no key asked for, the candidate keyed "" is taken, else the first one.
    const PriceCandidate* price = product.priceCandidates.empty() ? nullptr : &product.priceCandidates.front();
    // The break makes the first candidate with an empty key win. Keys "a", empty, "b" select the
    // second; keys "a", "b" keep the first, set before the loop.
    for (const PriceCandidate& candidate : product.priceCandidates) {
        if (candidate.key.empty()) {
            price = &candidate;
            break;
        }
    }
    // A product with no price candidates leaves the pointer null and must resolve to zero internal
    // prices.
    Expect(resolved.internalPricesCount == (price == nullptr ? 0 : static_cast<int32_t>(price->internalPrices.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    Catalog catalog;
    try {
        // The input has no terminating zero, so the string is built from pointer and size. Only
        // parsing sits inside the try: an exception thrown by the later checks escapes and counts
        // as a failure.
        catalog = ParseCatalog(Json::Parse(std::string(reinterpret_cast<const char*>(data), size)));
    } catch (const std::exception&) {
        return 0;  // refused: the library answers a parsing error
    }
    for (const Product& product : catalog.products) {
        const Product* const found = FindProduct(catalog, product.productId);
        // Compares ids, not addresses, so a catalog that repeats an id passes even when the lookup
        // returns the other product.
        Expect(found != nullptr && found->productId == product.productId);
        CheckProductForm(product, catalog.version);
    }
    return 0;
}
