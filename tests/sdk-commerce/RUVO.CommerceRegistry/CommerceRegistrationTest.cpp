// The registry's rows for the commerce and marketing modules, over their native stand-ins:
// what a default configuration creates, what a switch adds, and what lazy creation defers.
#include <gmock/gmock.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Vesk/RUVO/ItemDeliverer/API/ItemDeliverer.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVOInitializer/RUVO.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Vesk::RUVO::ItemDeliverer::API::ItemDeliverer;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;
using HandlerPtr = NativeAllocationsManager::HandlerPtr;
using Vesk::RUVOInitializer::ModuleType;
using Vesk::RUVOInitializer::ModuleTypeName;
using Vesk::RUVOInitializer::RUVO;
using Vesk::RUVOInitializer::RuvoRunConfiguration;

// The commerce and marketing module types, and those of them registered whatever the
// configuration says.
const std::vector<ModuleType> Commerce = {
    ModuleType::AppVersionNotifier, ModuleType::Deeplinks,  ModuleType::HelpCenter, ModuleType::NativeSharing,
    ModuleType::ForcedGameUpdate,   ModuleType::AbTest,     ModuleType::ActionCode, ModuleType::Catalog,
    ModuleType::Inventory,          ModuleType::ItemDeliverer, ModuleType::Ads,     ModuleType::PromotionsBraze,
    ModuleType::StoreBase,          ModuleType::Store};
const std::vector<ModuleType> AlwaysOn = {ModuleType::AppVersionNotifier, ModuleType::HelpCenter, ModuleType::AbTest,
                                          ModuleType::ActionCode, ModuleType::Catalog};

bool IsAlwaysOn(const ModuleType type) { return std::find(AlwaysOn.begin(), AlwaysOn.end(), type) != AlwaysOn.end(); }

// Gives each test a reset engine and a data directory of its own, named after the process id and
// the test so that parallel runs do not share files.
class CommerceRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("commerce_registry_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an aborted run could otherwise bring old
        // files into this test.
        std::filesystem::remove_all(data_);
        Engine::Application::SetPersistentDataPathForTests(data_.string());
    }
    void TearDown() override {
        // The engine is reset first, then the path override is lifted, and the directory is
        // deleted last, when the override no longer points to it.
        Engine::Reset();
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        Engine::Debug::SetConsoleOutput(true);
        std::filesystem::remove_all(data_);
    }
    // Builds a configuration from just the fields a test names; an empty object stands for the
    // default configuration.
    static std::shared_ptr<RuvoRunConfiguration> Configuration(const nlohmann::json& fields) {
        auto configuration = std::make_shared<RuvoRunConfiguration>();
        configuration->ReadJson(fields);
        return configuration;
    }

    std::filesystem::path data_;
};

TEST_F(CommerceRegistrationTest, TheDefaultConfigurationCreatesExactlyTheFiveAlwaysOnModules) {
    RUVO registry(Configuration(nlohmann::json::object()));
    // Start-up reports failure as a text, so nullopt means success. ASSERT ends the test here
    // because the checks below need a completed start-up.
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    for (const ModuleType type : Commerce) {
        SCOPED_TRACE(ModuleTypeName(type));
        // Absence is checked as strictly as presence: Catalog must be both registered and created,
        // Store neither. Nine of the fourteen listed types fall on the absent side.
        EXPECT_EQ(registry.IsRegistered(type), IsAlwaysOn(type));
        EXPECT_EQ(registry.Field(type) != nullptr, IsAlwaysOn(type));
        if (!IsAlwaysOn(type)) {
            EXPECT_EQ(registry.GetModule(type), nullptr);  // an unregistered getter answers null
        }
    }
    registry.Destroy();
}

TEST_F(CommerceRegistrationTest, LazyCreationDefersTheLazyCapableOnesUntilTheirGetter) {
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    EXPECT_NE(registry.Field(ModuleType::AppVersionNotifier), nullptr);  // eager
    for (const ModuleType type : {ModuleType::HelpCenter, ModuleType::AbTest, ModuleType::ActionCode,
                                  ModuleType::Catalog}) {
        SCOPED_TRACE(ModuleTypeName(type));
        // Field only looks, while GetModule creates on first use, so this check has to run before
        // the getter.
        EXPECT_EQ(registry.Field(type), nullptr);
        const auto module = registry.GetModule(type);
        EXPECT_NE(module, nullptr);
        // The getter keeps what it creates: the field now holds the same instance, not a second
        // one.
        EXPECT_EQ(registry.Field(type), module);
    }
    registry.Destroy();
}

TEST_F(CommerceRegistrationTest, SwitchingAdsOnStopsStartUpWithTheAdsText) {
    RUVO registry(Configuration({{"initializeAdsModule", true}}));
    // The refusal comes back as a returned text rather than an exception, and Destroy is still
    // called on the registry afterwards.
    const std::optional<std::string> error = registry.InstantiateModulesNow();
    ASSERT_TRUE(error.has_value());
    EXPECT_THAT(*error, ::testing::HasSubstr("The Ads Module has been excluded from the build using the "
                                             "preprocessing directive 'EXCLUDE_RUVO_ADS' and cannot be instantiated."));
    // The refused module must leave no instance behind in its field.
    EXPECT_EQ(registry.Field(ModuleType::Ads), nullptr);
    registry.Destroy();
}

TEST_F(CommerceRegistrationTest, SwitchedModulesAreCreatedWithTheRest) {
    RUVO registry(Configuration({{"initializeDeeplinks", true}, {"initializeInventory", true},
                                 {"initializeItemDeliverer", true}}));
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    for (const ModuleType type : {ModuleType::Deeplinks, ModuleType::Inventory, ModuleType::ItemDeliverer}) {
        SCOPED_TRACE(ModuleTypeName(type));
        // ASSERT rather than EXPECT, because the next line dereferences the field.
        ASSERT_NE(registry.Field(type), nullptr);
        // A nonzero pointer shows that the native instance exists too, not just the C++ object
        // around it.
        EXPECT_NE(registry.Field(type)->NativeInstancePtr(), 0);
    }
    registry.Destroy();
}

// Shut-down clears every handler after the modules are disposed: a callback the library
// makes afterwards with a handler's address finds nothing and runs nothing.
TEST_F(CommerceRegistrationTest, AfterShutDownALateCallbackFindsNoHandler) {
    RUVO registry(Configuration({{"initializeItemDeliverer", true}}));
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    // Field returns the common module type, so a cast is needed to reach the observer call. The
    // shared pointer also keeps this object alive beyond Destroy, so the silence checked at the
    // end does not come from the deliverer being gone.
    const auto deliverer = std::dynamic_pointer_cast<ItemDeliverer>(registry.Field(ModuleType::ItemDeliverer));
    ASSERT_NE(deliverer, nullptr);
    int calls = 0;
    HandlerPtr handler;
    // The last argument is an output that receives the registered handler. Only the second
    // callback counts, as it is the one for a failed sync.
    deliverer->AddNotificationObservers([](auto) {}, [&calls] { ++calls; }, handler);
    // Taken while the handler is still registered, because the late call must pass the very same
    // address.
    auto* const userData = reinterpret_cast<void*>(NativeAllocationsManager::GetAddress(handler));
    // Calling the static entry point directly plays the library's part. This first call has to get
    // through and bring the count to 1; otherwise an unchanged count after shut-down would prove
    // nothing.
    ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr(userData);
    ASSERT_EQ(calls, 1);

    registry.Destroy();
    // Same function and same address as before, so the shut-down in between is the only
    // difference.
    ItemDeliverer::RuvoItemDelivererApiAddNotificationObserversNotifySyncFailedPtr(userData);
    EXPECT_EQ(calls, 1);
}

}  // namespace
