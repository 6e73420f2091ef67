/*
 * Drives the Catalog module against a test build of the native library and checks both sides: what
 * the C++ caller receives, and which native calls were made, in which order. The fixture owns one
 * module instance and reaches the library's extra control functions through their exported names.
 * Providers and callbacks sit in static registries that outlive a single test, so tests compare
 * counts with a value taken beforehand and TearDown removes what they registered. The later tests
 * call the static C entry points and the callback registries directly, without a module instance,
 * to reach unknown keys, bad counts and id clashes.
 */
#include <gmock/gmock.h>
#include "ruvo_catalog.h"

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Catalog/API/Catalog.hpp>
#include <Vesk/RUVO/Catalog/Data/GetDataCallbackManager.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/TypedCallback.hpp>

#include <atomic>
#include <barrier>
#include <cstdint>
#include <filesystem>
#include <sys/stat.h>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Vesk::RUVO::Catalog::Data;
using Vesk::RUVO::Catalog::API::Catalog;
using Vesk::RUVO::Catalog::API::HandlerPtr;
using Vesk::RUVO::Catalog::API::StringArray;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using Text = std::optional<std::string>;

// The expectations below follow this file's content, such as three products in the group "shop"
// and four external prices, so editing the file means editing them too.
const std::string kBundled = std::string(VESK_SDK_ASSETS_DIR) + "/CatalogProducts.json";

CatalogProviderGetDataResponse Answer(const char* text) {
    return CatalogProviderGetDataResponse{CatalogProviderValueType::RUVO_CATALOG_PROVIDER_VALUE_TYPE_STRING, text};
}

class CatalogTest : public ::testing::Test {
protected:
    void TearDown() override {
        // These are the ids the fixture's tests register. The registry is static, so a test that
        // registers another id must add it here or later tests see a leftover provider. An id that
        // was not registered does no harm. The loop has to run before Dispose because
        // unregistering calls into the native instance.
        for (const char* id : {"offers", "a", "b", "stress"}) {
            catalog_.UnregisterDataProvider(std::string(id));
        }
        // The module owns its native instance until it is disposed.
        catalog_.Dispose();
        // Both hooks are static and could hold lambdas that refer to locals of a finished test.
        GetDataCallbackManager::SetIdSource(nullptr);
        NativeAllocationsManager::ClearCallbackExceptionExitHandler();
        // The error_code overload keeps a failed removal from throwing out of TearDown. A test
        // that wrote no file has no directory, and removing it then does nothing.
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    void* Instance() const { return reinterpret_cast<void*>(catalog_.NativeInstancePtr()); }
    // Returns the library's record of the calls made on this instance, in order and joined by
    // semicolons, each with its argument after a colon where it has one.
    std::string Calls() const { return library_.Get<const char* (*)(void*)>("ruvo_catalog_standin_calls")(Instance()); }
    std::int32_t LiveResults() const {
        return library_.Get<std::int32_t (*)(void*)>("ruvo_catalog_standin_live_results")(Instance());
    }
    std::int32_t NativeProviders() const {
        return library_.Get<std::int32_t (*)(void*)>("ruvo_catalog_standin_provider_count")(Instance());
    }
    // Makes the library ask the named provider from native code, on the given number of threads
    // and the given number of times. Returns how many asks were answered, so 0 means that no
    // provider replied.
    std::int32_t Ask(const char* provider, std::int32_t threads, std::int32_t times) const {
        return library_.Get<std::int32_t (*)(void*, const char*, const char*, std::int32_t, std::int32_t)>(
            "ruvo_catalog_standin_ask_provider")(Instance(), provider, "instance-1", threads, times);
    }
    // Works for one query only, so it has to be repeated before each query that should get null.
    void AnswerNullNext() const { library_.Get<void (*)(void*)>("ruvo_catalog_standin_answer_null_next")(Instance()); }
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(root_);
        const std::string path = (root_ / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Loads the product file for tests that need products but do not look at the load itself. The
    // handler comes back through the last argument and the caller disposes it.
    void LoadBundled() {
        HandlerPtr handler;
        ASSERT_EQ(catalog_.LoadBundledProducts(kBundled, [](CatalogLoadProductsStatus, CatalogCacheInfo) {}, handler),
                  CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_SUCCESS);
        handler->Dispose();
    }

    // Declared before catalog_, so it is constructed first and destroyed last, and the library
    // stays available for the module's whole life.
    TestSupport::StandinLibrary library_{"libruvo-catalog"};
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path root_ =
        std::filesystem::path(::testing::TempDir()) / ("catalog-" + std::to_string(getpid()));
    Catalog catalog_{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
};

TEST_F(CatalogTest, TheBundledProductFileLoadsAndItsGroupsAnswerCopies) {
    std::optional<CatalogLoadProductsStatus> status;
    std::optional<CatalogCacheInfo> info;
    HandlerPtr handler;
    EXPECT_EQ(catalog_.LoadBundledProducts(
                  kBundled,
                  [&](CatalogLoadProductsStatus s, CatalogCacheInfo i) {
                      status = s;
                      info = i;
                  },
                  handler),
              CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_SUCCESS);
    // Nothing waits here: the callback has already run when LoadBundledProducts returns, which is
    // also why it may capture locals by reference.
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, CatalogLoadProductsStatus::RUVO_CATALOG_LOAD_PRODUCTS_OK);
    EXPECT_EQ(info->Source, CatalogCacheSource::RUVO_CATALOG_CACHE_SOURCE_MANUAL);
    EXPECT_EQ(catalog_.GetCacheInfo(), *info);
    handler->Dispose();

    const auto products = catalog_.GetProducts(std::string("shop"));
    ASSERT_TRUE(products.has_value());
    EXPECT_EQ(products->Status, CatalogGetProductsStatus::RUVO_CATALOG_GET_PRODUCTS_OK);
    ASSERT_EQ(products->Products.size(), 3u);
    EXPECT_EQ(products->Products[0]->ProductId, Text("coins-small"));
    EXPECT_EQ(products->Products[1]->PriceCandidates.at(0)->ExternalPrice.Sku, Text("tiles.coins.large"));
    EXPECT_EQ(products->Products[2]->PriceCandidates.at(0)->InternalPrices.at(0)->Amount, 900u);

    const auto group = catalog_.GetProductGroup(std::string("offers"));
    ASSERT_TRUE(group.has_value() && group->ProductGroup.has_value());
    EXPECT_EQ(group->ProductGroup->Metadata.at(0), CatalogMetadata("layout", "banner"));
    const auto prices = catalog_.GetExternalPrices();
    ASSERT_TRUE(prices.has_value());
    EXPECT_EQ(prices->ExternalPrices.size(), 4u);
    // Every result went back to the library.
    EXPECT_EQ(LiveResults(), 0);
    // An unknown group still gives a result whose status tells the reason. An empty optional is
    // kept for a null answer from the library.
    EXPECT_EQ(catalog_.GetProducts(std::string("none"))->Status, CatalogGetProductsStatus::RUVO_CATALOG_GET_PRODUCTS_BAD_PRODUCT_GROUP);
}

// The three failing loads share one callback and one flag, so a single call from any of them fails
// the test. A handler is handed out even when the load fails, and is disposed each time.
TEST_F(CatalogTest, APathThatIsMissingOrUnreadableGivesItsResultAndNoCallback) {
    bool called = false;
    const auto callback = [&](CatalogLoadProductsStatus, CatalogCacheInfo) { called = true; };
    HandlerPtr handler;
    EXPECT_EQ(catalog_.LoadBundledProducts((root_ / "missing.json").string(), callback, handler),
              CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_INVALID_PATH);
    handler->Dispose();
    EXPECT_EQ(catalog_.LoadBundledProducts(Write("bad.json", "{\"products\": [{\"productId\": 3"), callback, handler),
              CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_PARSING_ERROR);
    handler->Dispose();
    // This text is valid JSON, but an itemId of -1 is out of range, and that is reported as a
    // parsing error like broken syntax.
    EXPECT_EQ(catalog_.LoadBundledProducts(
                  Write("range.json", R"({"products": [{"productId": "x", "visibility": 1,
                      "contentsCandidates": [{"key": "k", "contents": [{"itemId": -1, "amount": 1}]}]}]})"),
                  callback, handler),
              CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_PARSING_ERROR);
    handler->Dispose();
    EXPECT_FALSE(called);
    // Without a loaded catalog the backend load has nothing to fall back on.
    std::optional<CatalogLoadProductsStatus> status;
    // Here the failure is not a return value: the callback does run and carries the FAILED status.
    catalog_.LoadProducts([&](CatalogLoadProductsStatus s, CatalogCacheInfo) { status = s; }, handler);
    EXPECT_EQ(status, CatalogLoadProductsStatus::RUVO_CATALOG_LOAD_PRODUCTS_FAILED);
    handler->Dispose();
}

// The product file is read through the bounded reader: a FIFO or a link to a device is
// refused at once, and a real number anywhere (a display price) no longer fails the file.
TEST_F(CatalogTest, AFifoOrADeviceIsRefusedAndARealNumberIsRead) {
    const auto callback = [](CatalogLoadProductsStatus, CatalogCacheInfo) {};
    HandlerPtr handler;
    std::filesystem::create_directories(root_);
    // Opening a FIFO for reading normally blocks until a writer appears, so a load that opened it
    // plainly would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((root_ / "fifo.json").c_str(), 0600), 0);
    EXPECT_EQ(catalog_.LoadBundledProducts((root_ / "fifo.json").string(), callback, handler),
              CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_INVALID_PATH);
    handler->Dispose();
    // The link leads to a device that never reaches its end, so the check must follow the link and
    // reject the target before reading to the end.
    std::filesystem::create_symlink("/dev/zero", root_ / "zero.json");
    EXPECT_EQ(catalog_.LoadBundledProducts((root_ / "zero.json").string(), callback, handler),
              CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_INVALID_PATH);
    handler->Dispose();
    // An empty product list is a successful load, so the fractional number is the only unusual
    // thing in this text.
    EXPECT_EQ(catalog_.LoadBundledProducts(Write("prices.json", R"({"displayPrice": 0.99, "products": []})"), callback,
                                           handler),
              CatalogLoadBundleResult::RUVO_CATALOG_LOAD_BUNDLE_SUCCESS);
    handler->Dispose();
}

// The free call follows each query even when the result is null, which the record shows as an
// argument of 0. The module therefore relies on the native free functions accepting null.
TEST_F(CatalogTest, AQueryAnsweredWithNullGivesNullAndStillFreesZero) {
    AnswerNullNext();
    EXPECT_FALSE(catalog_.GetProducts(std::string("shop")).has_value());
    AnswerNullNext();
    EXPECT_FALSE(catalog_.GetProductGroup(std::string("shop")).has_value());
    AnswerNullNext();
    EXPECT_FALSE(catalog_.GetExternalPrices().has_value());
    EXPECT_EQ(Calls(),
              "get_products:shop;free_products_result:0;get_product_group:shop;free_product_group_result:0;"
              "get_external_prices;free_external_prices_result:0");
}

// A provider owns one entry in each of two registries, one for the data callback and one for its
// deallocator. Registering the same id again must release the first pair, or both counts would be
// 2 above the start instead of 1. The native record shows the order: the old registration is taken
// out before the new one goes in.
TEST_F(CatalogTest, RegisteringTwiceUnregistersFirstAndKeepsOneEntry) {
    const std::size_t getDataBefore = GetDataCallbackManager::RegisteredCount();
    const std::size_t allocationsBefore = NativeAllocationsManager::RegisteredCount();
    int firstCalls = 0;
    int secondCalls = 0;
    catalog_.RegisterDataProvider(std::string("a"), [&](Text, std::vector<Text>) { ++firstCalls; return Answer("1"); },
                                  [](void*) {});
    catalog_.RegisterDataProvider(std::string("a"), [&](Text, std::vector<Text>) { ++secondCalls; return Answer("2"); },
                                  [](void*) {});
    EXPECT_EQ(Calls(), "register_data_provider:a;unregister_data_provider:a;register_data_provider:a");
    EXPECT_EQ(Catalog::RegisteredProviderCount(), 1u);
    EXPECT_EQ(GetDataCallbackManager::RegisteredCount(), getDataBefore + 1);
    EXPECT_EQ(NativeAllocationsManager::RegisteredCount(), allocationsBefore + 1);
    // One ask reaches only the second provider, so the replaced one is really gone and not merely
    // hidden behind an extra entry.
    EXPECT_EQ(Ask("a", 1, 1), 1);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    catalog_.UnregisterDataProvider(std::string("a"));
    EXPECT_EQ(Catalog::RegisteredProviderCount(), 0u);
    EXPECT_EQ(GetDataCallbackManager::RegisteredCount(), getDataBefore);
    EXPECT_EQ(NativeAllocationsManager::RegisteredCount(), allocationsBefore);
}

// The library is told even though the C++ side knows no such provider, so the two sides cannot
// drift apart over an id. An absent id is different: it throws for both calls.
TEST_F(CatalogTest, UnregisteringAnUnknownIdStillCallsTheLibraryAndLogsNothing) {
    TestSupport::SafeLogCapture log;
    catalog_.UnregisterDataProvider(std::string("never"));
    EXPECT_EQ(Calls(), "unregister_data_provider:never");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_THROW(catalog_.UnregisterDataProvider(std::nullopt), Runtime::NullReferenceException);
    EXPECT_THROW(catalog_.RegisterDataProvider(std::nullopt, nullptr, nullptr), Runtime::NullReferenceException);
}

TEST_F(CatalogTest, EachProviderAnswersForItselfThroughItsOwnKey) {
    std::vector<std::string> seen;
    catalog_.RegisterDataProvider(std::string("a"), [&](Text, std::vector<Text>) { seen.push_back("a"); return Answer("x"); },
                                  [](void*) {});
    catalog_.RegisterDataProvider(std::string("b"), [&](Text, std::vector<Text>) { seen.push_back("b"); return Answer("y"); },
                                  [](void*) {});
    EXPECT_EQ(NativeProviders(), 2);
    // Asked in the reverse order of registration, so a lookup that simply took the first or the
    // latest provider would give a different sequence.
    EXPECT_EQ(Ask("b", 1, 1), 1);
    EXPECT_EQ(Ask("a", 1, 1), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a"}));
}

// Three ids cover the three outcomes: "starter-pack" needs the provider "offers", "unknown" does
// not exist, and "coins-small" resolves without a provider. The checks after the call wait for
// nothing, so the provider, the deallocator and the result callback have all run before
// ResolveProducts returns.
TEST_F(CatalogTest, ResolvingAsksTheProviderSynchronouslyAndFreesItsAnswer) {
    LoadBundled();
    std::vector<Text> arguments;
    Text instance;
    int released = 0;
    catalog_.RegisterDataProvider(
        std::string("offers"),
        [&](Text instanceId, std::vector<Text> args) {
            instance = instanceId;
            arguments = args;
            return Answer("returning");
        },
        [&](void* response) { released += response != nullptr ? 1 : 0; });
    std::optional<CatalogResolveProductsStatus> status;
    std::vector<CatalogResolvedProduct> success;
    std::vector<CatalogResolvedProduct> failed;
    const StringArray ids{std::string("starter-pack"), std::string("unknown"), std::string("coins-small")};
    HandlerPtr handler;
    catalog_.ResolveProducts(&ids, std::string("player-7"),
                             [&](CatalogResolveProductsStatus s, std::vector<CatalogResolvedProduct> ok,
                                 std::vector<CatalogResolvedProduct> bad) {
                                 status = s;
                                 success = std::move(ok);
                                 failed = std::move(bad);
                             },
                             handler);
    handler->Dispose();
    EXPECT_EQ(status, CatalogResolveProductsStatus::RUVO_CATALOG_RESOLVE_PRODUCTS_OK);
    EXPECT_EQ(instance, Text("player-7"));
    EXPECT_EQ(arguments, (std::vector<Text>{std::string("starter-pack")}));
    EXPECT_EQ(released, 1);
    // Successes keep the order of the request with the failed id taken out. The provider's word
    // "returning" shows up in the first sku, which ties the price to the answer.
    ASSERT_EQ(success.size(), 2u);
    EXPECT_EQ(success[0].ExternalPrice.Sku, Text("tiles.starter.returning"));
    EXPECT_EQ(success[0].Contents.at(0)->Amount, 2000u);
    EXPECT_EQ(success[1].ProductId, Text("coins-small"));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].ProductId, Text("unknown"));
    EXPECT_EQ(failed[0].ProductsStatus, CatalogResolvedProductStatus::RUVO_CATALOG_RESOLVED_PRODUCT_BAD_UNRESOLVED_PRODUCT);

    // Without the provider the product cannot be resolved.
    catalog_.UnregisterDataProvider(std::string("offers"));
    // The callback overwrites both lists, so the two successes from the first resolve must be
    // gone. The group's one product now fails with NO_SUCH_PROVIDER, while an unknown id failed
    // above with a different status.
    catalog_.ResolveProductsByProductGroup(std::string("offers"), std::string("player-7"),
                                           [&](CatalogResolveProductsStatus, std::vector<CatalogResolvedProduct> ok,
                                               std::vector<CatalogResolvedProduct> bad) {
                                               success = std::move(ok);
                                               failed = std::move(bad);
                                           },
                                           handler);
    handler->Dispose();
    EXPECT_TRUE(success.empty());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].ProductsStatus, CatalogResolvedProductStatus::RUVO_CATALOG_RESOLVED_PRODUCT_NO_SUCH_PROVIDER);
}

// The length is 0 both times and only the pointer tells the cases apart. This is why the parameter
// is a pointer to the array: null means no array at all, which native code may treat differently
// from an empty one.
TEST_F(CatalogTest, ANullIdentifierArrayPassesZeroAndAnEmptyOneAnArray) {
    const auto ignore = [](CatalogResolveProductsStatus, std::vector<CatalogResolvedProduct>,
                           std::vector<CatalogResolvedProduct>) {};
    HandlerPtr handler;
    catalog_.ResolveProducts(nullptr, std::nullopt, ignore, handler);
    handler->Dispose();
    const StringArray empty;
    catalog_.ResolveProducts(&empty, std::nullopt, ignore, handler);
    handler->Dispose();
    EXPECT_EQ(Calls(), "resolve_products:null,0;resolve_products:array,0");
}

// A native thread can still hold the key of a provider that was just removed, so a miss here is an
// ordinary event: the entry answers type 0 with a null value, and the deallocator entry returns
// quietly. The key 987654 is only a number and is never followed as a pointer.
TEST(CatalogEntries, AnUnknownKeyGetsTheZeroAnswerWithoutALogLine) {
    TestSupport::SafeLogCapture log;
    const char* const args[] = {"x"};
    const auto answer = Catalog::RuvoCatalogApiRegisterDataProviderGetDataCallback("i", args, 1, reinterpret_cast<void*>(987654));
    EXPECT_EQ(answer.valueType, 0);
    EXPECT_EQ(answer.value, nullptr);
    Catalog::RuvoCatalogApiRegisterDataProviderDeallocatorCallback(nullptr, reinterpret_cast<void*>(987654));
    EXPECT_TRUE(log.Lines().empty());
}

// Calls the C entry as the library would, with a handler registered by hand. A C++ exception must
// not travel into native code, so the entry catches it, logs it and passes it to the exit handler
// together with its own name.
TEST(CatalogEntries, ANegativeFailedCountTakesTheExceptionPathAndDeliversNothing) {
    std::vector<std::string> reported;
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&](std::exception_ptr, const std::string& info) { reported.push_back(info); });
    TestSupport::SafeLogCapture log;
    auto handler = NativeAllocationsManager::CreateHandler();
    bool delivered = false;
    // The generic lambda is first converted to the full std::function type, so what gets boxed has
    // the callback's real signature and not the lambda's own type.
    NativeAllocationsManager::RegisterCallback(
        handler, Catalog::RuvoCatalogApiResolveProductsResolveProductsCallbackId,
        Vesk::RUVO::ModuleApiBase::Callbacks::Boxed(std::function<void(CatalogResolveProductsStatus, std::vector<CatalogResolvedProduct>,
                                                                      std::vector<CatalogResolvedProduct>)>(
            [&](auto, auto, auto) { delivered = true; })),
        std::make_shared<Vesk::RUVO::ModuleApiBase::Threading::DirectThreadDispatcher>());
    // User data is the handler's registry address carried in a pointer-sized value, and the entry
    // uses it to find the callback again.
    void* const userData = reinterpret_cast<void*>(NativeAllocationsManager::GetAddress(handler));
    // The success list is fine with null and 0; only the failed count of -1 is out of range. The
    // whole delivery is dropped, so the caller never gets one list without the other.
    Catalog::RuvoCatalogApiResolveProductsResolveProductsCallback(1, nullptr, 0, nullptr, -1, userData);
    EXPECT_FALSE(delivered);
    EXPECT_EQ(reported, (std::vector<std::string>{"Catalog.RuvoCatalogApiResolveProductsResolveProductsCallback"}));
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Array failedProducts is out of range. Length -1, max length 2147483647") != std::string::npos;
    }));
    // Both counts 0: two empty arrays.
    Catalog::RuvoCatalogApiResolveProductsResolveProductsCallback(1, nullptr, 0, nullptr, 0, userData);
    // The failed call did not use up the registration: the same handler still delivers.
    EXPECT_TRUE(delivered);
    handler->Dispose();
    // The exit handler refers to the local list of reports and has to go before that list does.
    NativeAllocationsManager::ClearCallbackExceptionExitHandler();
}

// The draws split into 5 for the first handler, 5 then 6 for the second, and 5, 6, 5 for the
// third. Its three draws are all taken, so it gets InvalidId and is not registered, which is why
// only two handlers are disposed. A fourth attempt would run past the list and make at() throw.
TEST(GetDataCallbackRegistry, ATakenIdIsDrawnAgainAndThreeClashesGiveAnUnregisteredHandler) {
    TestSupport::SafeLogCapture log;
    std::vector<std::int32_t> draws{5, 5, 6, 5, 6, 5};
    std::size_t next = 0;
    GetDataCallbackManager::SetIdSource([&] { return draws.at(next++); });
    const auto first = GetDataCallbackManager::CreateHandler();
    const auto second = GetDataCallbackManager::CreateHandler();
    const auto third = GetDataCallbackManager::CreateHandler();
    // The source refers to the local draws, so it is reset as soon as the handlers exist.
    GetDataCallbackManager::SetIdSource(nullptr);
    EXPECT_EQ(first->Id, 5);
    EXPECT_EQ(second->Id, 6);
    EXPECT_EQ(third->Id, GetDataCallbackHandler::InvalidId);
    EXPECT_TRUE(log.Contains("Failed to create unique GetDataCallbackHandler id"));
    first->Dispose();
    second->Dispose();
}

TEST(GetDataCallbackRegistry, LookupsThatMissLogAndNeverThrow) {
    TestSupport::SafeLogCapture log;
    GetDataCallbackManager::SetIdSource([] { return 41; });
    const auto handler = GetDataCallbackManager::CreateHandler();
    GetDataCallbackManager::SetIdSource(nullptr);
    GetDataCallbackManager::RegisterCallback(handler, 0, [](const auto&) { return CatalogProviderGetDataResponse{}; });
    // The second registration under callback id 0 is refused with a log line and the first one
    // stays. Had the null callback replaced it, the lookup below would come back empty.
    GetDataCallbackManager::RegisterCallback(handler, 0, nullptr);
    EXPECT_TRUE(log.Contains("There is a callback for that id already registered: 0"));
    EXPECT_TRUE(static_cast<bool>(GetDataCallbackManager::GetCallback(handler, 0)));
    // The upper bits of the address do not matter.
    EXPECT_EQ(GetDataCallbackManager::GetHandler((std::intptr_t{7} << 32) | 41), handler);
    EXPECT_FALSE(GetDataCallbackManager::GetCallback(handler, 3));
    EXPECT_TRUE(log.Contains("There is not callback for the id 3"));
    // A miss returns a handler with id -1 and not a null pointer, so the result can be passed
    // straight to GetCallback, which then logs and returns an empty callback.
    const auto missing = GetDataCallbackManager::GetHandler(42);
    EXPECT_EQ(missing->Id, -1);
    EXPECT_TRUE(log.Contains("No handler with request Id 42 was found."));
    EXPECT_FALSE(GetDataCallbackManager::GetCallback(missing, 0));
    EXPECT_TRUE(log.Contains("---->  Handler has Invalid Id -1 (was GetDataCallbackManager.GetHandler previously called "
                             "with an invalid address?)"));
    handler->Dispose();
    // The disposed handler object still exists, but its id is no longer in the registry. Lookups
    // through it miss, and its address becomes 0.
    EXPECT_FALSE(GetDataCallbackManager::GetCallback(handler, 0));
    EXPECT_TRUE(log.Contains("----> Handler with Id 41 not found."));
    EXPECT_EQ(GetDataCallbackManager::GetAddress(handler), 0);
}

// Two game threads register the same id at once while a native thread keeps asking. Run
// under ThreadSanitizer too. After every round a provider is registered, so an ask must be
// answered, by one of the two; and over the whole run every answer the library counted
// came from exactly one provider call. In the end one provider's handlers are left, and
// none once it is unregistered.
TEST_F(CatalogTest, RegistrationsRacingOnOneIdLeaveItAnsweredAndEveryAnswerCounted) {
    const std::size_t handlersBefore = NativeAllocationsManager::RegisteredCount();
    const std::size_t providersBefore = GetDataCallbackManager::RegisteredCount();
    std::atomic<int> calls{0};
    // The counter is atomic because the provider runs on the asking thread and on the test's own
    // thread. The text is captured by value, since this parameter ends when the factory returns.
    const auto provider = [&](const char* text) {
        return [&calls, text](Text, std::vector<Text>) {
            ++calls;
            return Answer(text);
        };
    };
    std::atomic<bool> done{false};
    std::atomic<int> answeredMeanwhile{0};
    std::thread asker([&] {
        // Asks may go unanswered while nothing is registered, so this loop only adds up what it
        // got and checks nothing itself.
        while (!done) {
            answeredMeanwhile += Ask("stress", 1, 5);
        }
    });
    int silentRounds = 0;
    int answeredAfter = 0;
    for (int round = 0; round < 1000; ++round) {
        // Both threads wait at the barrier and leave it together, so the two registrations overlap
        // as closely as possible. The threads refer to this round's barrier and are joined before
        // it goes out of scope.
        std::barrier start(2);
        const auto registrar = [&](const char* text) {
            // The text is copied because it is a parameter of registrar, which returns while the
            // thread may not have read it yet. The captured references outlive the joins.
            return std::thread([&, text] {
                start.arrive_and_wait();
                catalog_.RegisterDataProvider(std::string("stress"), provider(text), [](void*) {});
            });
        };
        std::thread first = registrar("first");
        std::thread second = registrar("second");
        first.join();
        second.join();
        // Both registrations are complete here and none is running, so one of the two providers
        // must answer, whichever came last.
        const int answered = Ask("stress", 1, 1);
        answeredAfter += answered;
        silentRounds += answered == 1 ? 0 : 1;
        // Runs in rounds 1, 4, 7 and so on up to 997, so the round after each starts from nothing
        // while the others replace an existing provider. The last round is 999, and 999 % 3 is 0,
        // so one provider is left for the counts below.
        if (round % 3 == 1) {
            catalog_.UnregisterDataProvider(std::string("stress"));
            EXPECT_EQ(Catalog::RegisteredProviderCount(), 0U);
        }
    }
    done = true;
    // The total is compared only after the asking thread has ended; before that, a provider call
    // could be counted whose answer is not yet added.
    asker.join();
    EXPECT_EQ(silentRounds, 0);
    EXPECT_EQ(calls.load(), answeredMeanwhile.load() + answeredAfter);
    EXPECT_EQ(Catalog::RegisteredProviderCount(), 1U);
    EXPECT_EQ(NativeAllocationsManager::RegisteredCount(), handlersBefore + 1);
    EXPECT_EQ(GetDataCallbackManager::RegisteredCount(), providersBefore + 1);
    catalog_.UnregisterDataProvider(std::string("stress"));
    EXPECT_EQ(NativeAllocationsManager::RegisteredCount(), handlersBefore);
    EXPECT_EQ(GetDataCallbackManager::RegisteredCount(), providersBefore);
}

TEST(CatalogModule, ANullInstanceIsRefusedWithTheModulesText) {
    TestSupport::StandinLibrary library{"libruvo-catalog"};
    // Arms the failure before the constructor runs; it applies to the next instantiation only.
    library.Get<void (*)()>("ruvo_catalog_standin_fail_next_instantiate")();
    try {
        Catalog catalog(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate Catalog Module.");
    }
}

TEST(CatalogModule, DisposeFreesTheInstanceOnce) {
    TestSupport::StandinLibrary library{"libruvo-catalog"};
    // The count belongs to the library and not to an instance, so it can be read after the
    // instance is gone, and it is compared with its earlier value because other tests free
    // instances too.
    const auto frees = library.Get<std::int32_t (*)()>("ruvo_catalog_standin_free_count");
    const std::int32_t before = frees();
    Catalog catalog(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    catalog.Dispose();
    // A second Dispose must not reach the native free function, which would otherwise get the same
    // instance twice.
    catalog.Dispose();
    EXPECT_EQ(frees(), before + 1);
}

}  // namespace
