// The whole SDK through the start-up runner: the run configuration's defaults create the
// modules in the wiring's order over their native stand-ins, make the SDK folders and free
// everything in reverse; every switch of a compiled-out module gives its exclusion text;
// identity is given no cloud storage unless asked; a game event reaches the tracking
// library and is sent with its fill values resolved.
#include <gmock/gmock.h>

#include <Android/ActivityLifecycle.hpp>
#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Engine/EngineLoop.hpp>
#include <Engine/GameObject.hpp>
#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/Bootstrapping/Bootstrapper.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp>
#include <Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp>
#include <Vesk/QuorrelClient/QuorrelClient.hpp>
#include <Vesk/RUVOInitializer/RuvoInitializer.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "WorkedOrders.hpp"
#include "ruvo_cuid_provider.h"
#include "ruvo_http.h"
#include "ruvo_identity.h"
#include "ruvo_item_deliverer.h"
#include "ruvo_task_queue.h"
#include "ruvo_timer.h"
#include "ruvo_tracking.h"
#include "ruvo_tracking_id_provider.h"

namespace {

using Vesk::Bootstrapping::Bootstrapper;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer;
using Vesk::RUVOInitializer::ModulePtr;
using Vesk::RUVOInitializer::ModuleType;
using Vesk::RUVOInitializer::ModuleTypeCount;
using Vesk::RUVOInitializer::ModuleTypeName;
using Vesk::RUVOInitializer::RUVO;
using Vesk::RUVOInitializer::RuvoInitializer;
using Vesk::RUVOInitializer::RuvoRunConfiguration;
using ::testing::ElementsAreArray;

// "SignInClientProvider" -> "sign_in_client_provider" (separator '_') or "sign-in-client-provider".
std::string Lowered(const std::string_view name, const char separator) {
    // Puts the separator before each capital except a leading one, so "JsonRpc" becomes
    // "json_rpc". A run of capitals would be split letter by letter, so the result fits only names
    // that capitalise just the first letter of a word.
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // The cast matters because std::isupper and std::tolower are undefined for negative char
        // values.
        const auto c = static_cast<unsigned char>(name[i]);
        if (std::isupper(c) && i > 0) {
            out += separator;
        }
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// The reverse of ModuleTypeName, by a linear scan. It counts on the enum values running from 0 to
// ModuleTypeCount - 1 without gaps, and the spelling must match exactly or the answer is nullopt.
std::optional<ModuleType> TypeNamed(const std::string_view name) {
    for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
        if (ModuleTypeName(static_cast<ModuleType>(i)) == name) {
            return static_cast<ModuleType>(i);
        }
    }
    return std::nullopt;
}

// The instantiate and free lines that the stand-ins report, in the order they happen, as
// module names: "ruvo_json_rpc_free" is JsonRpc's free.
class StandinReports {
public:
    // Tries each module type and attaches to the libraries that load. Only lines reported after
    // this point are recorded, so a test must build this object before the registry creates its
    // first module.
    StandinReports() {
        for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
            const std::string name(ModuleTypeName(static_cast<ModuleType>(i)));
            const std::string prefix = "ruvo_" + Lowered(name, '_');
            try {
                // The file name takes hyphens and the symbols take underscores: JsonRpc gives
                // "libruvo-json-rpc" and "ruvo_json_rpc_standin_set_report_sink".
                TestSupport::StandinLibrary library(("libruvo-" + Lowered(name, '-')).c_str());
                const auto setSink = library.Get<void (*)(RuvoStandinReportSink, void*)>(
                    (prefix + "_standin_set_report_sink").c_str());
                // The library now holds this object's address, which is why copying is deleted
                // below.
                setSink(&StandinReports::Sink, this);
                // The library handle is stored beside the function pointer taken from it, because
                // the destructor still calls that pointer to detach.
                attached_.push_back(Attached{name, prefix, std::move(library), setSink});
            } catch (const Runtime::Exception&) {
                // No stand-in of that name (a module not in this build, or one without a library).
            }
        }
    }
    ~StandinReports() {
        // Detaches each sink before the members go away, so a line reported later cannot reach a
        // destroyed object.
        for (const Attached& attached : attached_) {
            attached.setSink(nullptr, nullptr);
        }
    }
    StandinReports(const StandinReports&) = delete;
    StandinReports& operator=(const StandinReports&) = delete;

    // Tests use this to narrow a list of created modules to those that can report at all; a module
    // without a library would otherwise look like a missing line.
    bool HasLibrary(const std::string& name) const {
        return std::any_of(attached_.begin(), attached_.end(), [&name](const Attached& a) { return a.name == name; });
    }
    // The modules whose line has that ending ("_free"), in order.
    std::vector<std::string> Modules(const std::string& ending) const {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> modules;
        for (const std::string& line : lines_) {
            for (const Attached& attached : attached_) {
                // Compares the whole line and not just its start, so
                // "ruvo_tracking_id_provider_free" is not taken for a line of Tracking, whose
                // prefix "ruvo_tracking" it shares.
                if (line == attached.prefix + ending) {
                    modules.push_back(attached.name);
                }
            }
        }
        return modules;
    }
    // Like Modules, but looser about the ending, because an instantiate function may carry a
    // suffix after its common name. Failed attempts are left out, so the result holds the
    // successful instantiations in order.
    std::vector<std::string> Instantiated() const {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> modules;
        for (const std::string& line : lines_) {
            for (const Attached& attached : attached_) {
                const std::string head = attached.prefix + "_instantiate";
                // The rfind with position 0 is a starts-with test. After the head the line must
                // end or go on with an underscore: "ruvo_http_instantiate" and
                // "ruvo_http_instantiate_x" count, "ruvo_http_instantiated" does not.
                if (line.rfind(head, 0) == 0 && line.find(" failed") == std::string::npos &&
                    (line.size() == head.size() || line[head.size()] == '_')) {
                    modules.push_back(attached.name);
                }
            }
        }
        return modules;
    }

private:
    struct Attached {
        std::string name;
        std::string prefix;
        TestSupport::StandinLibrary library;
        void (*setSink)(RuvoStandinReportSink, void*);
    };
    // A static function, since the libraries take a plain function pointer; the object comes back
    // through userData. The text is copied into a string, so the caller's buffer need not outlive
    // the call, and the lock allows reports from different threads.
    static void Sink(const char* const line, void* const userData) {
        auto* const self = static_cast<StandinReports*>(userData);
        const std::lock_guard lock(self->mutex_);
        self->lines_.emplace_back(line);
    }

    std::vector<Attached> attached_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class SdkEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAll();
        // The process id and test name keep runs that share the temporary directory apart, so
        // tests may run in parallel processes.
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("ruvo_end_to_end_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run may have left, so a folder found later was made by this test.
        std::filesystem::remove_all(data_);
        // Has to be set before a registry is built, because the SDK folders are created beneath
        // this path.
        Engine::Application::SetPersistentDataPathForTests(data_.string());
        Engine::Debug::SetConsoleOutput(false);
        logHandler_ = [this](const std::string& message, const std::string&, Engine::LogType) {
            // Messages may arrive from other threads, so the handler and Created share this lock.
            const std::lock_guard lock(logMutex_);
            logs_.push_back(message);
        };
        Engine::Debug::logMessageReceivedThreaded += logHandler_;
    }
    void TearDown() override {
        Engine::Debug::logMessageReceivedThreaded -= logHandler_;
        // The engine and the other global state are reset while the data path is still in force;
        // only then is the override lifted and the folder deleted.
        ResetAll();
        Engine::Debug::SetConsoleOutput(true);
        Engine::Application::SetPersistentDataPathForTests(std::nullopt);
        std::filesystem::remove_all(data_);
    }
    static void ResetAll() {
        Engine::Reset();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
        Android::ActivityLifecycle::Reset();
    }

    static std::shared_ptr<RuvoRunConfiguration> Configuration(const nlohmann::json& fields) {
        auto configuration = std::make_shared<RuvoRunConfiguration>();
        configuration->ReadJson(fields);
        return configuration;
    }

    // The provider step with the asset and the SDK step, run until the runner is done.
    std::shared_ptr<RuvoInitializer> RunStartup(std::shared_ptr<RuvoRunConfiguration> configuration) {
        ConfigurationProvider::RegisterTemplate("EndToEndProvider", {std::move(configuration)});
        auto sdkStep = std::make_shared<RuvoInitializer>();
        // Attached before the runner starts stepping, so that no report is missed. Tests that
        // expect success assert that this list is empty and print its first entry when it is not.
        sdkStep->OnInitializationError += Runtime::Delegate<void(std::string)>(
            [this](std::string message) { errors.push_back(std::move(message)); });
        Bootstrapper::InitializerList steps;
        steps.push_back(std::make_shared<ConfigurationProviderInitializer>("EndToEndProvider"));
        steps.push_back(sdkStep);
        Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
        // The steps advance with the frame loop, so nothing has happened until the frames run; ten
        // frames at 60 per second are about 0.17 seconds of engine time.
        Engine::StepFrames(10, 1.0f / 60.0f);
        return sdkStep;
    }

    // The modules the registry logged as created, in order.
    std::vector<std::string> Created() const {
        const std::lock_guard lock(logMutex_);
        std::vector<std::string> created;
        const std::string head = "RUVO: created ";
        for (const std::string& line : logs_) {
            // Keeps only lines that begin with the head and cuts it off, so "RUVO: created Logger"
            // yields "Logger". The log order is taken as the creation order.
            if (line.rfind(head, 0) == 0) {
                created.push_back(line.substr(head.size()));
            }
        }
        return created;
    }

    std::vector<std::string> errors;
    std::filesystem::path data_;

private:
    mutable std::mutex logMutex_;
    std::vector<std::string> logs_;
    Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> logHandler_;
};

TEST_F(SdkEndToEndTest, DefaultAssetCreatesTheModulesInOrderMakesTheFoldersAndFreesInReverse) {
    // Declared first so that it is attached before start-up and, as locals are destroyed in
    // reverse, still attached when the step and the registry go away.
    const StandinReports reports;
    // A new asset: lazy creation off, every switch off, the SDK folder empty.
    const auto step = RunStartup(std::make_shared<RuvoRunConfiguration>());
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(Bootstrapper::IsInitialized());
    const std::shared_ptr<RUVO> registry = step->RUVO();
    ASSERT_NE(registry, nullptr);

    // Pins the length of the expected list itself, so an entry added to or dropped from the shared
    // list is noticed here and not only as a mismatch further down.
    ASSERT_EQ(EagerOrder.size(), 45U);
    const std::vector<std::string> created = Created();
    EXPECT_THAT(created, ElementsAreArray(EagerOrder));

    // The native libraries were instantiated in that order too (those with a stand-in).
    std::vector<std::string> withLibrary;
    // Narrows the created list to modules that have a library, keeping the order. The same vector
    // serves as it is for the instantiation check and reversed for the free check.
    for (const std::string& name : created) {
        if (reports.HasLibrary(name)) {
            withLibrary.push_back(name);
        }
    }
    EXPECT_THAT(reports.Instantiated(), ElementsAreArray(withLibrary));

    // With an empty SDK folder in the configuration the four folders lie directly under the data
    // path.
    for (const char* folder : {"cache", "synced", "nonSynced", "shared"}) {
        EXPECT_TRUE(std::filesystem::is_directory(data_ / folder)) << folder;
    }

    step->Destroy();
    std::reverse(withLibrary.begin(), withLibrary.end());
    // The local registry pointer still holds a reference here, so the frees must come from Destroy
    // itself and not from the last owner letting go. If A, B and C were created in that order, the
    // expected lines are C, B, A.
    EXPECT_THAT(reports.Modules("_free"), ElementsAreArray(withLibrary));
}

// With every switch of a built module on, the start-up pass creates the switched modules too
// (item delivery among them, over its own library) and frees them with the rest; every one
// of the 66 types then has its binding or its exclusion, none is missing from this build.
TEST_F(SdkEndToEndTest, EverySwitchedModuleIsBuiltCreatedAndFreed) {
    const StandinReports reports;
    // Lazy creation is not mentioned, so its default of off applies and the start-up pass creates
    // the switched modules without anyone asking for them.
    const auto step = RunStartup(Configuration({{"initializeDeeplinks", true},
                                                {"initializeGuilds", true},
                                                {"initializeHealthMonitor", true},
                                                {"initializeInventory", true},
                                                {"initializeItemDeliverer", true},
                                                {"initializeLifecycleTracking", true},
                                                {"initializeTermsOfUse", true},
                                                {"useCloudstorageModule", true}}));
    ASSERT_TRUE(errors.empty()) << errors.front();
    const std::shared_ptr<RUVO> registry = step->RUVO();
    ASSERT_NE(registry, nullptr);
    for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
        EXPECT_TRUE(registry->IsAvailableInThisBuild(static_cast<ModuleType>(i)))
            << ModuleTypeName(static_cast<ModuleType>(i));
    }

    const std::vector<std::string> created = Created();
    for (const char* name : {"Deeplinks", "HealthMonitor", "Inventory", "ItemDeliverer", "LifecycleTracking",
                             "TermsOfUse"}) {
        EXPECT_THAT(created, ::testing::Contains(std::string(name)));
    }
    // Item delivery is made before the health monitor, which takes it.
    const auto position = [&created](const std::string& name) {
        // The index in the creation order. A name that is absent gives the size of the list, so a
        // missing ItemDeliverer could not pass the comparison below.
        return std::find(created.begin(), created.end(), name) - created.begin();
    };
    EXPECT_LT(position("ItemDeliverer"), position("HealthMonitor"));
    // Without this check a library that failed to load would simply drop out of the filtered list,
    // and the free comparison would still pass without it.
    ASSERT_TRUE(reports.HasLibrary("ItemDeliverer"));
    EXPECT_THAT(reports.Instantiated(), ::testing::Contains(std::string("ItemDeliverer")));

    std::vector<std::string> withLibrary;
    for (const std::string& name : created) {
        if (reports.HasLibrary(name)) {
            withLibrary.push_back(name);
        }
    }
    step->Destroy();
    // Reversed only after the list was taken from the creation log, so the expectation rests on
    // the order that really occurred and not on a fixed table.
    std::reverse(withLibrary.begin(), withLibrary.end());
    EXPECT_THAT(reports.Modules("_free"), ElementsAreArray(withLibrary));
}

// One row for each compiled-out module. The strings must match the module type name, the JSON
// field of the run configuration and the directive in the message exactly, because they are used
// as they stand.
struct Exclusion {
    const char* module;
    const char* switchMember;
    // The module whose constructor throws first: Store takes StoreBase, which is made first.
    const char* thrower;
    const char* directive;
};

// Found by the test framework through argument-dependent lookup; without it a failing parameter
// would be printed as raw bytes.
void PrintTo(const Exclusion& exclusion, std::ostream* out) { *out << exclusion.module; }

// Joins the fixture with the parameter, so each row gets its own SetUp and TearDown and therefore
// fresh global state.
class ExclusionSwitchTest : public SdkEndToEndTest, public ::testing::WithParamInterface<Exclusion> {};

// With its switch on, a compiled-out module is registered and its accessor fails with the
// exclusion text; with it off, there is no registration and the accessor answers null.
TEST_P(ExclusionSwitchTest, SwitchOnGivesTheExclusionTextAndOffGivesNull) {
    const Exclusion& c = GetParam();
    // Dereferenced without a check, so the module column must hold a name that ModuleTypeName
    // returns.
    const ModuleType type = *TypeNamed(c.module);
    // Built from the thrower and not from the module asked for: the Store row expects "The
    // StoreBase Module has been excluded...", because creating Store first creates StoreBase and
    // the exception comes from there.
    const std::string text = std::string("The ") + c.thrower +
                             " Module has been excluded from the build using the preprocessing directive '" +
                             c.directive + "' and cannot be instantiated.";
    {
        // Lazy creation keeps the constructor from building the excluded module, so the
        // registration can be checked first and the exception appears at the accessor. In an eager
        // start-up pass the same exclusion surfaces as the step's error.
        RUVO registry(Configuration({{"useLazyInitialization", true}, {c.switchMember, true}}));
        EXPECT_TRUE(registry.IsRegistered(type));
        try {
            registry.GetModule(type);
            // Reached only when GetModule returns; ADD_FAILURE records the failure without
            // throwing, so the catch block below is not entered by it.
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), text);
        }
    }
    {
        // The counterpart with the switch left at its default. The inner scopes end the first
        // registry before this one is made.
        RUVO registry(Configuration({{"useLazyInitialization", true}}));
        EXPECT_FALSE(registry.IsRegistered(type));
        EXPECT_EQ(registry.GetModule(type), nullptr);
    }
}

// StoreBase and Store hang on the same switch and the same directive and differ only in the module
// requested. The closing lambda names each instance after its module, so the module column must
// stay unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    CompiledOut, ExclusionSwitchTest,
    ::testing::Values(
        Exclusion{"Ads", "initializeAdsModule", "Ads", "EXCLUDE_RUVO_ADS"},
        Exclusion{"FirebaseAnalytics", "initializeFirebaseAnalytics", "FirebaseAnalytics", "EXCLUDE_RUVO_FIREBASE_ANALYTICS"},
        Exclusion{"ForcedGameUpdate", "initializeForcedGameUpdate", "ForcedGameUpdate", "EXCLUDE_RUVO_FORCED_GAME_UPDATE"},
        Exclusion{"Friendship", "initializeFriendship", "Friendship", "EXCLUDE_RUVO_FRIENDSHIP"},
        Exclusion{"Libzip", "initializeLibzip", "Libzip", "EXCLUDE_RUVO_LIBZIP"},
        Exclusion{"PromotionsBraze", "initializePromotionsBraze", "PromotionsBraze", "EXCLUDE_RUVO_PROMOTIONS_BRAZE"},
        Exclusion{"NativeSharing", "initializeNativeSharing", "NativeSharing", "EXCLUDE_RUVO_NATIVE_SHARING"},
        Exclusion{"Notification", "setupNotificationsAndroid", "Notification", "EXCLUDE_RUVO_NOTIFICATION"},
        Exclusion{"PrivacyAgeComplianceOverlord", "initializePrivacyAgeComplianceOverlord", "PrivacyAgeComplianceOverlord",
                  "EXCLUDE_RUVO_PRIVACY_AGE_COMPLIANCE_OVERLORD"},
        Exclusion{"SocialMessaging", "initializeSocialMessaging", "SocialMessaging", "EXCLUDE_RUVO_SOCIAL_MESSAGING"},
        Exclusion{"StoreBase", "initializeStoreModule", "StoreBase", "EXCLUDE_RUVO_STORE_BASE"},
        Exclusion{"Store", "initializeStoreModule", "StoreBase", "EXCLUDE_RUVO_STORE_BASE"}),
    [](const ::testing::TestParamInfo<Exclusion>& info) { return std::string(info.param.module); });

// Cloud storage is made before identity (a constructor parameter), but identity's library
// is given it only when the run configuration asks for cloud storage.
TEST_F(SdkEndToEndTest, IdentityGetsCloudStorageOnlyWhenItsSwitchIsOn) {
    // A zero-based index into the parameters of identity's instantiate function: Logger is 0,
    // UrlProvider is 14 and Cloudstorage, the last, is 15. It must move if a parameter is inserted
    // before it, along with identity's row in the table further down.
    constexpr int CloudstorageArgument = 15;
    const TestSupport::StandinLibrary library("libruvo-identity");
    const auto dependency = library.Get<decltype(&ruvo_identity_standin_dependency)>("ruvo_identity_standin_dependency");
    for (const bool useCloudstorage : {false, true}) {
        SCOPED_TRACE(useCloudstorage);
        // A new registry for each setting, since the switch is read from the configuration that
        // the registry is built with.
        RUVO registry(Configuration({{"useLazyInitialization", true}, {"useCloudstorageModule", useCloudstorage}}));
        const auto identity = registry.Identity();
        ASSERT_NE(identity, nullptr);
        const auto* const instance = reinterpret_cast<const IdentityModule*>(identity->NativeInstancePtr());
        ASSERT_NE(instance, nullptr);
        // Read after Identity() has run, because that call is what creates cloud storage as a
        // dependency under lazy creation.
        const auto cloudstorage = registry.Field(ModuleType::Cloudstorage);
        if (registry.IsAvailableInThisBuild(ModuleType::Cloudstorage)) {
            ASSERT_NE(cloudstorage, nullptr);
        }
        // With the switch off the expected argument is null although the cloud storage module
        // itself exists; that is the difference between being created and being handed to the
        // library.
        void* const expected = useCloudstorage && cloudstorage
                                   ? reinterpret_cast<void*>(cloudstorage->NativeInstancePtr())
                                   : nullptr;
        EXPECT_EQ(dependency(instance, CloudstorageArgument), expected);
        registry.Destroy();
    }
}

// Each library is handed its dependencies' native instances in its own argument order,
// whatever order the registry created them in.
TEST_F(SdkEndToEndTest, EachLibraryGetsItsDependenciesInItsArgumentOrder) {
    using enum Vesk::RUVO::ModuleApiBase::ModuleType;
    // Lazy creation means that modules appear as they are asked for, so the creation order follows
    // the lookups below and is unrelated to the argument orders. The two switches add modules that
    // are off by default.
    RUVO registry(Configuration(
        {{"useLazyInitialization", true}, {"useCloudstorageModule", true}, {"initializeItemDeliverer", true}}));
    // Turns a type into the address its library would receive, creating the module on first use.
    // Later calls must give the same instance, otherwise the comparison of addresses would mean
    // nothing.
    const auto native = [&registry](const ModuleType type) {
        const ModulePtr module = registry.GetModule(type);
        return module ? reinterpret_cast<void*>(module->NativeInstancePtr()) : nullptr;
    };
    // Compares the addresses a library says it received with the addresses of the named modules,
    // position by position. Two swapped arguments fail here even though the set of modules is
    // right.
    const auto expect = [&](const ModuleType type, const std::vector<void*>& arguments,
                            const std::vector<ModuleType>& order) {
        SCOPED_TRACE(std::string(ModuleTypeName(type)));
        std::vector<void*> expected;
        for (const ModuleType dependency : order) {
            expected.push_back(native(dependency));
        }
        EXPECT_THAT(arguments, ElementsAreArray(expected));
    };
    {
        const TestSupport::StandinLibrary library("libruvo-timer");
        std::vector<void*> arguments(3);
        // Asking for the timer's native instance creates the timer together with its dependencies;
        // the library then writes the three pointers it was given into the slots.
        library.Get<decltype(&ruvo_timer_standin_dependencies)>("ruvo_timer_standin_dependencies")(
            reinterpret_cast<const TimerModule*>(native(Timer)), &arguments[0], &arguments[1], &arguments[2]);
        // The timer takes Time before Logger, while the task queue below takes Logger before Time,
        // so one shared order could not satisfy both.
        expect(Timer, arguments, {Time, Logger, TaskQueue});
    }
    {
        const TestSupport::StandinLibrary library("libruvo-task-queue");
        std::vector<void*> arguments(2);
        library.Get<decltype(&ruvo_task_queue_standin_dependencies)>("ruvo_task_queue_standin_dependencies")(
            reinterpret_cast<const TaskQueueModule*>(native(TaskQueue)), &arguments[0], &arguments[1]);
        expect(TaskQueue, arguments, {Logger, Time});
    }
    {
        const TestSupport::StandinLibrary library("libruvo-http");
        std::vector<void*> arguments(3);
        library.Get<decltype(&ruvo_http_standin_dependencies)>("ruvo_http_standin_dependencies")(
            reinterpret_cast<const HttpModule*>(native(Http)), &arguments[0], &arguments[1], &arguments[2]);
        expect(Http, arguments, {Logger, Time, TaskQueue});
    }
    {
        const TestSupport::StandinLibrary library("libruvo-item-deliverer");
        // This library fills an array from a base pointer in place of separate out-parameters, so
        // the vector must have room for all its arguments: ten, the same number as in the list
        // below.
        std::vector<void*> arguments(10);
        library.Get<decltype(&ruvo_item_deliverer_standin_dependencies)>("ruvo_item_deliverer_standin_dependencies")(
            reinterpret_cast<const ItemDelivererModule*>(native(ItemDeliverer)), arguments.data());
        expect(ItemDeliverer, arguments,
               {Logger, FileSystem, JsonRpc, TaskQueue, CuidProvider, Tracking, RootDirProvider, SessionKeyProvider,
                Livetask, UrlProvider});
    }
    registry.Destroy();
}

// A library that reports its arguments one by one: "<library>_standin_dependency(instance,
// index)", null past the last one.
struct ReportedArguments {
    Vesk::RUVO::ModuleApiBase::ModuleType module;
    const char* library;
    // The symbol is written out here and not derived from the module name as StandinReports does,
    // so each row can be read and changed on its own.
    const char* entry;
    // The module types of the library's instantiate parameters, in its C header's order.
    std::vector<Vesk::RUVO::ModuleApiBase::ModuleType> order;
};

// The expected wiring as data: the position of a type in a row is the index passed to that
// library's entry function. Identity has Logger at 0 and CuidProvider at 1, Tracking has them the
// other way round. When an instantiate function changes its parameters, its row must change with
// it.
std::vector<ReportedArguments> LibrariesThatReportTheirArguments() {
    using enum Vesk::RUVO::ModuleApiBase::ModuleType;
    return {
        {AbTest,
         "libruvo-ab-test",
         "ruvo_ab_test_standin_dependency",
         {Logger, CuidProvider, Time, RootDirProvider, FileSystem, Tracking, JsonRpc}},
        {ActionCode,
         "libruvo-action-code",
         "ruvo_action_code_standin_dependency",
         {Logger, UrlProvider, JsonRpc}},
        {AndroidInfo,
         "libruvo-android-info",
         "ruvo_android_info_standin_dependency",
         {Logger, TaskQueue, AndroidActivityProvider}},
        {AndroidLifecycle,
         "libruvo-android-lifecycle",
         "ruvo_android_lifecycle_standin_dependency",
         {Logger, TaskQueue}},
        {AppVersionNotifier,
         "libruvo-app-version-notifier",
         "ruvo_app_version_notifier_standin_dependency",
         {Logger, RootDirProvider, FileSystem, TaskQueue, Timer}},
        {AttConsentViews,
         "libruvo-att-consent-views",
         "ruvo_att_consent_views_standin_dependency",
         {Logger, AttConsent, RootDirProvider, FileSystem, DeviceInfo, PopupWebview, Tracking, Time,
          TrackingIdProvider}},
        {Catalog,
         "libruvo-catalog",
         "ruvo_catalog_standin_dependency",
         {Logger, FileSystem, JsonRpc, Time, RootDirProvider, TaskQueue, UrlProvider}},
        {Cloudstorage,
         "libruvo-cloudstorage",
         "ruvo_cloudstorage_standin_dependency",
         {Logger, AndroidActivityProvider}},
        {CrashReporter,
         "libruvo-crash-reporter",
         "ruvo_crash_reporter_standin_dependency",
         {Logger, Breadcrumb, DeviceInfo, JsonRpc, SignInSourceProvider, CuidProvider, TrackingIdProvider,
          RootDirProvider, FileSystem, AbTest, UrlProvider}},
        {Deeplinks,
         "libruvo-deeplinks",
         "ruvo_deeplinks_standin_dependency",
         {Logger, TaskQueue, Tracking, SignInSourceProvider, JsonRpc, UrlProvider, CuidProvider,
          TrackingIdProvider, DeviceInfo, SessionKeyProvider, AppVersionNotifier, Http, Timer,
          AndroidLifecycle}},
        {DeviceInfo,
         "libruvo-device-info",
         "ruvo_device_info_standin_dependency",
         {Logger, FileSystem, AndroidActivityProvider, TaskQueue, Timer}},
        {DirectMessage,
         "libruvo-direct-message",
         "ruvo_direct_message_standin_dependency",
         {Logger, SessionKeyProvider, UrlProvider, Http, Timer, VeskHttpHeaders, TaskQueue}},
        {Downloader,
         "libruvo-downloader",
         "ruvo_downloader_standin_dependency",
         {Logger, RootDirProvider, Time, Timer, FileSystem, Http, TaskQueue}},
        {FileSystem,
         "libruvo-file-system",
         "ruvo_file_system_standin_dependency",
         {Logger, TaskQueue, AndroidActivityProvider}},
        {Guilds,
         "libruvo-guilds",
         "ruvo_guilds_standin_dependency",
         {Logger, UrlProvider, JsonRpc, CuidProvider, FileSystem, RootDirProvider, SessionKeyProvider}},
        {HealthMonitor,
         "libruvo-health-monitor",
         "ruvo_health_monitor_standin_dependency",
         {Logger, Time, Http, Timer, TaskQueue, DeviceInfo, CuidProvider, TrackingIdProvider, JsonRpc,
          Tracking, Downloader, UrlProvider, FileSystem, ItemDeliverer, Inventory}},
        {HelpCenter,
         "libruvo-help-center",
         "ruvo_help_center_standin_dependency",
         {Logger, RootDirProvider, FileSystem, PopupWebview, CuidProvider, SessionKeyProvider,
          SignInSourceProvider, Tracking, TrackingIdProvider, DeviceInfo}},
        {Identity,
         "libruvo-identity",
         "ruvo_identity_standin_dependency",
         {Logger, CuidProvider, SessionKeyProvider, TrackingIdProvider, JsonRpc, Time, Timer, DeviceInfo,
          SignInClientProvider, SignInSourceProvider, FileSystem, RootDirProvider, Tracking, Breadcrumb,
          UrlProvider, Cloudstorage}},
        {IdentityEmailPassword,
         "libruvo-identity-email-password",
         "ruvo_identity_email_password_standin_dependency",
         {Logger, JsonRpc, UrlProvider, Identity, TrackingIdProvider, Breadcrumb}},
        {IdentityViewsController,
         "libruvo-identity-views-controller",
         "ruvo_identity_views_controller_standin_dependency",
         {Logger, RootDirProvider, FileSystem, PopupWebview, IdentityEmailPassword, Identity,
          PrivacyAndSecurity, DeviceInfo, UrlLauncher, Downloader, NamedEvents}},
        {Inventory,
         "libruvo-inventory",
         "ruvo_inventory_standin_dependency",
         {Logger, FileSystem, TaskQueue, RootDirProvider, JsonRpc, SessionKeyProvider, UrlProvider,
          Identity}},
        {JsonRpc,
         "libruvo-json-rpc",
         "ruvo_json_rpc_standin_dependency",
         {Logger, TaskQueue, Timer, Http, VeskHttpHeaders, UrlProvider}},
        {LifecycleTracking,
         "libruvo-lifecycle-tracking",
         "ruvo_lifecycle_tracking_standin_dependency",
         {Logger, TrackingIdProvider, SignInSourceProvider, CuidProvider, DeviceInfo, Time, Timer, FileSystem,
          RootDirProvider, Tracking, JsonRpc, UrlProvider, AndroidInfo, AndroidActivityProvider}},
        {Livetask,
         "libruvo-livetask",
         "ruvo_livetask_standin_dependency",
         {Logger, SessionKeyProvider, UrlProvider, Http, Timer, VeskHttpHeaders, JsonRpc, Tracking,
          TaskQueue}},
        {Monitor,
         "libruvo-monitor",
         "ruvo_monitor_standin_dependency",
         {Logger, Timer, CuidProvider, TrackingIdProvider, DeviceInfo, Http, TaskQueue}},
        {NamedEvents, "libruvo-named-events", "ruvo_named_events_standin_dependency", {Logger, TaskQueue}},
        {PopupWebview,
         "libruvo-popup-webview",
         "ruvo_popup_webview_standin_dependency",
         {Logger, DeviceInfo, Tracking, AndroidActivityProvider, Breadcrumb}},
        {PrivacyAgeCompliance,
         "libruvo-privacy-age-compliance",
         "ruvo_privacy_age_compliance_standin_dependency",
         {Logger, CuidProvider, SessionKeyProvider, JsonRpc, Timer, RootDirProvider, Tracking, FileSystem,
          UrlProvider}},
        {PrivacyAgeComplianceViews,
         "libruvo-privacy-age-compliance-views",
         "ruvo_privacy_age_compliance_views_standin_dependency",
         {Logger, PopupWebview, PrivacyAgeCompliance, TaskQueue, DeviceInfo, Tracking, RootDirProvider,
          UrlLauncher, SessionKeyProvider, Time, CuidProvider, UrlProvider, TrackingIdProvider}},
        {PrivacyAndSecurity,
         "libruvo-privacy-and-security",
         "ruvo_privacy_and_security_standin_dependency",
         {Logger, JsonRpc, TrackingIdProvider, DeviceInfo, UrlProvider}},
        {RightToBeForgotten,
         "libruvo-right-to-be-forgotten",
         "ruvo_right_to_be_forgotten_standin_dependency",
         {Logger, JsonRpc, PopupWebview, FileSystem, RootDirProvider}},
        {TermsOfUse,
         "libruvo-terms-of-use",
         "ruvo_terms_of_use_standin_dependency",
         {Logger, DeviceInfo, JsonRpc, TrackingIdProvider, FileSystem, RootDirProvider, UrlProvider,
          CuidProvider, SessionKeyProvider, Cloudstorage}},
        {TermsOfUseViews,
         "libruvo-terms-of-use-views",
         "ruvo_terms_of_use_views_standin_dependency",
         {Logger, TermsOfUse, DeviceInfo, Time, Tracking, RootDirProvider, FileSystem, CuidProvider,
          SessionKeyProvider, PopupWebview, UrlLauncher, TaskQueue}},
        {Tracking,
         "libruvo-tracking",
         "ruvo_tracking_standin_dependency",
         {CuidProvider, Logger, SignInSourceProvider, TrackingIdProvider, Time, TaskQueue, Timer, Http,
          VeskHttpHeaders, JsonRpc, SessionKeyProvider, UrlProvider, RootDirProvider, FileSystem}},
        {TrackingIdProvider,
         "libruvo-tracking-id-provider",
         "ruvo_tracking_id_provider_standin_dependency",
         {Logger, DeviceInfo}},
        {UrlLauncher,
         "libruvo-url-launcher",
         "ruvo_url_launcher_standin_dependency",
         {Logger, AndroidActivityProvider}},
        {UrlProvider,
         "libruvo-url-provider",
         "ruvo_url_provider_standin_dependency",
         {Logger, SessionKeyProvider}},
        {VeskConstantsEventBus,
         "libruvo-vesk-constants-event-bus",
         "ruvo_vesk_constants_event_bus_standin_dependency",
         {Logger, TaskQueue}},
        {VeskDeviceIdTracker,
         "libruvo-vesk-device-id-tracker",
         "ruvo_vesk_device_id_tracker_standin_dependency",
         {Logger, TrackingIdProvider, Tracking, AndroidActivityProvider}},
        {VeskHttpHeaders,
         "libruvo-vesk-http-headers",
         "ruvo_vesk_http_headers_standin_dependency",
         {Logger, DeviceInfo}},
    };
}

// The same for every library that reports its arguments by index: each gets every
// dependency it takes, created, in its own parameter order, and nothing past the last.
TEST_F(SdkEndToEndTest, EveryLibraryThatReportsItsArgumentsGetsThemInItsArgumentOrder) {
    // The switches turn on optional modules that have a row of their own or stand in another's
    // row. HealthMonitor, for one, needs ItemDeliverer at index 13 and Inventory at 14, and
    // without the cloud storage switch identity would get null at index 15.
    RUVO registry(Configuration({{"useLazyInitialization", true},
                                 {"useCloudstorageModule", true},
                                 {"initializeItemDeliverer", true},
                                 {"initializeHealthMonitor", true},
                                 {"initializeInventory", true},
                                 {"initializeLifecycleTracking", true},
                                 {"initializeDeeplinks", true},
                                 {"initializeGuilds", true},
                                 {"initializeTermsOfUse", true}}));
    const auto native = [&registry](const ModuleType type) {
        const ModulePtr module = registry.GetModule(type);
        return module ? reinterpret_cast<const void*>(module->NativeInstancePtr()) : nullptr;
    };
    for (const ReportedArguments& library : LibrariesThatReportTheirArguments()) {
        SCOPED_TRACE(std::string(ModuleTypeName(library.module)));
        // Creating the module comes first, since only an instantiated library can tell what it was
        // given.
        const void* const instance = native(library.module);
        // An assertion and not an expectation: the entry function needs a real instance, so the
        // test stops here if the module was not created.
        ASSERT_NE(instance, nullptr);
        const TestSupport::StandinLibrary standin(library.library);
        // One function type serves all rows, so a library may be listed in the table only if its
        // entry function has this shape.
        const auto dependency = standin.Get<void* (*)(const void*, std::int32_t)>(library.entry);
        std::vector<const void*> arguments;
        std::vector<const void*> expected;
        for (std::size_t index = 0; index < library.order.size(); ++index) {
            arguments.push_back(dependency(instance, static_cast<std::int32_t>(index)));
            expected.push_back(native(library.order[index]));
            // Guards against a false match: if a dependency was never created, null would equal
            // null in the comparison below and the missing module would go unnoticed.
            EXPECT_NE(expected.back(), nullptr) << ModuleTypeName(library.order[index]) << " was not created";
        }
        EXPECT_THAT(arguments, ElementsAreArray(expected));
        // Asks for one index past the row. Identity's row has 16 entries, so index 16 must answer
        // null; a parameter added to the library but not to the table shows up here.
        EXPECT_EQ(dependency(instance, static_cast<std::int32_t>(library.order.size())), nullptr);
    }
    registry.Destroy();
}

// A game event, built by the game's catalogue with the values the library fills left to it,
// reaches the tracking library unchanged through the registry's tracking module, and the
// library sends it with those values filled: the core user id identity last handed to the
// core-user-id provider and the tracking-id provider's install id.
TEST_F(SdkEndToEndTest, GameEventReachesTheTrackingLibraryAndIsSentWithItsFillValues) {
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    // Creates tracking and, through it, the core-user-id and tracking-id providers, which is why
    // the two Field lookups that follow can expect them to be there.
    const auto tracking = registry.Tracking();
    ASSERT_NE(tracking, nullptr);
    const auto cuidModule = registry.Field(ModuleType::CuidProvider);
    const auto idsModule = registry.Field(ModuleType::TrackingIdProvider);
    ASSERT_NE(cuidModule, nullptr);
    ASSERT_NE(idsModule, nullptr);
    const auto* const cuid = reinterpret_cast<const CuidProviderModule*>(cuidModule->NativeInstancePtr());
    const auto* const ids = reinterpret_cast<const TrackingIdProviderModule*>(idsModule->NativeInstancePtr());
    ASSERT_NE(cuid, nullptr);
    ASSERT_NE(ids, nullptr);
    // Larger than 32 bits can hold (the unsigned limit is 4294967295), so a value cut short on its
    // way through the libraries would not compare equal.
    constexpr std::int64_t CoreUserId = 31415926535;
    // Calls the provider's C interface directly, in the role identity would play, and does so
    // before any event is tracked so that the value is there when the events are filled.
    cuid->api.set(cuid->state, CoreUserId);
    // Taken from the same provider instance that tracking was given, so the expected text is the
    // one the library itself can read. It is checked to be non-empty so that the later comparison
    // has something to prove.
    const std::string installId = ids->api.get_install_id(ids->state);
    ASSERT_FALSE(installId.empty());

    // Two events with different parameter lists, one with its optional last argument absent and
    // one with it present, so the filling is tried at more than one layout.
    const std::vector<std::string> events = {
        Vesk::QuorrelClient::AutoCompletingBuilder::QuorrelGameStart(7, 1234, 99, 7, std::nullopt),
        Vesk::QuorrelClient::AutoCompletingBuilder::QuorrelGameStart2(1700000000, 7, 1234, 99, 7, std::string("")),
    };
    for (const std::string& event : events) {
        tracking->TrackEvent(event);
    }

    const TestSupport::StandinLibrary library("libruvo-tracking");
    const auto* const instance = reinterpret_cast<const TrackingModule*>(tracking->NativeInstancePtr());
    // An exact count: creating the modules must not have tracked anything by itself, and neither
    // event may be lost or doubled. It also ensures that the indices read below exist.
    ASSERT_EQ(library.Get<decltype(&ruvo_tracking_standin_event_count)>("ruvo_tracking_standin_event_count")(instance),
              static_cast<std::int32_t>(events.size()));
    const auto read = [&library, instance](const char* const entry, const std::int32_t index) {
        std::uint64_t size = 0;
        const char* const text = library.Get<decltype(&ruvo_tracking_standin_event)>(entry)(instance, index, &size);
        return text != nullptr ? std::string(text, size) : std::string("<none>");
    };
    bool filledAnInstallId = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(events[i]);
        const auto index = static_cast<std::int32_t>(i);
        // The text as received must equal the built text character by character, so the registry
        // and the module may not reformat it.
        EXPECT_EQ(read("ruvo_tracking_standin_event", index), events[i]);

        // The event as sent: every named parameter filled, the rest and "fill" itself as built.
        nlohmann::json expected = nlohmann::json::parse(events[i]);
        // A reference into the expected document. The loop below overwrites only existing elements
        // of "params", so it stays valid throughout.
        const auto& fill = expected.at("fill");
        // The two arrays run in parallel: the name at fill[p] says which value belongs at
        // params[p]. Unequal lengths would make that pairing meaningless, so the test stops.
        ASSERT_EQ(fill.size(), expected.at("params").size());
        ASSERT_EQ(fill.at(0), "coreUserId");
        for (std::size_t p = 0; p < fill.size(); ++p) {
            if (fill[p] == "coreUserId") {
                // Since fill[0] is "coreUserId", params[0] becomes the number 31415926535, as a
                // JSON number and not as text. Names other than the two handled here leave their
                // parameter as it was built.
                expected["params"][p] = CoreUserId;
            } else if (fill[p] == "installId") {
                expected["params"][p] = installId;
                filledAnInstallId = true;
            }
        }
        const std::string sent = read("ruvo_tracking_standin_sent_event", index);
        // Compared as parsed JSON, so key order and spacing in the sent text do not matter, while
        // values and their types do. The raw text is printed on failure.
        EXPECT_EQ(nlohmann::json::parse(sent), expected) << sent;
    }
    // Without this the test could pass with no event naming "installId" at all, and the install
    // id's path would be untested.
    EXPECT_TRUE(filledAnInstallId);
    // Comes after the last read, because the tracking instance queried above belongs to the
    // registry's module and is freed with it.
    registry.Destroy();
}

}  // namespace
