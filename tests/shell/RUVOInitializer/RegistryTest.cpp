/*
 * Checks the module registry: which types are registered and queued, in what order a pass or an
 * accessor creates them, how failures and timing are reported, and what Destroy disposes of. Many
 * tests replace the real factories by stubs that write to a Journal while the registered
 * dependencies stay in force, so the journal shows the order the registry itself worked out. The
 * usual path is configuration, registry, stub factories, metrics callback, then a pass or an
 * accessor. The expected sequences come from WorkedOrders.hpp.
 */
#include <gmock/gmock.h>

#include <Engine/Application.hpp>
#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVOInitializer/RUVO.hpp>

#include "WorkedOrders.hpp"

#include <filesystem>
#include <unistd.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using Vesk::RUVOInitializer::ModulePtr;
using Vesk::RUVOInitializer::ModuleType;
using Vesk::RUVOInitializer::ModuleTypeCount;
using Vesk::RUVOInitializer::ModuleTypeName;
using Vesk::RUVOInitializer::RUVO;
using Vesk::RUVOInitializer::RuvoRunConfiguration;
using ::testing::ElementsAreArray;

std::shared_ptr<RuvoRunConfiguration> Configuration(const nlohmann::json& fields) {
    auto configuration = std::make_shared<RuvoRunConfiguration>();
    configuration->ReadJson(fields);
    return configuration;
}

// Journal of creations and disposals, by module name.
struct Journal {
    std::vector<std::string> created;
    std::vector<std::string> disposed;
};

class StubModule final : public Vesk::RUVO::ModuleApiBase::IRuvoModule {
public:
    StubModule(std::string name, Journal& journal) : name_(std::move(name)), journal_(&journal) {}
    std::intptr_t NativeInstancePtr() const override { return 1; }
    bool IsNativeInstanceAvailable() const override { return !disposed_; }
    void Dispose() override {
        disposed_ = true;
        journal_->disposed.push_back(name_);
    }

private:
    std::string name_;
    // Not owned. The tests declare the journal before the registry, so it is destroyed later than
    // the registry.
    Journal* journal_;
    bool disposed_ = false;
};

// Gives every registered module a recording factory; the wiring stays as registered.
void StubEveryRegisteredModule(RUVO& registry, Journal& journal) {
    for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
        const auto type = static_cast<ModuleType>(i);
        // Types that the configuration switched off are skipped, so they stay unregistered and the
        // tests of switched-off modules keep their meaning.
        if (!registry.IsRegistered(type)) {
            continue;
        }
        // The type is copied because the factory runs after the loop has moved on; the journal
        // belongs to the caller and is held by reference. The stub asks the registry for nothing,
        // so dependencies created around it come from the registered wiring alone.
        registry.RegisterFactory(type, [type, &journal](RUVO&) -> ModulePtr {
            journal.created.emplace_back(ModuleTypeName(type));
            return std::make_shared<StubModule>(std::string(ModuleTypeName(type)), journal);
        });
    }
}

std::vector<std::string> Reversed(std::vector<std::string> names) {
    std::reverse(names.begin(), names.end());
    return names;
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override {
        Engine::Debug::SetConsoleOutput(true);
        // The clock is static in MetricsUtil; one set by a test would otherwise still be in use
        // for the next test of the process.
        Vesk::RUVOInitializer::MetricsUtil::SetClockForTests(nullptr);
    }
};

// One setup and its expected result: queued counts the types waiting for a pass, order lists what
// the pass creates. The two differ in lazy mode, where 21 queued types lead to 29 created modules,
// the other 8 being dependencies.
struct OrderCase {
    bool lazy;
    std::size_t queued;
    const std::vector<std::string>* order;
};

class CreationOrderTest : public RegistryTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(CreationOrderTest, EagerPassCreatesDependenciesFirstAndDisposesInReverse) {
    const OrderCase c = GetParam();
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", c.lazy}}));
    StubEveryRegisteredModule(registry, journal);
    EXPECT_EQ(registry.QueuedModuleCount(), c.queued);

    // Starting at -1 tells a callback that never ran from one that reported 0 modules.
    int reported = -1;
    registry.Metrics().OnModuleInitializationEnd += Runtime::Delegate<void(int, int)>(
        [&reported](const int count, int) { reported = count; });
    EXPECT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    // The sequence matters here, not just the content: a dependency has to exist before the
    // factory of its dependant runs.
    EXPECT_THAT(journal.created, ElementsAreArray(*c.order));
    EXPECT_EQ(reported, static_cast<int>(c.order->size()));

    // The lazily registered tracking module was made as a dependency; the accessor hands it out.
    const ModulePtr tracking = registry.Field(ModuleType::Tracking);
    ASSERT_NE(tracking, nullptr);
    EXPECT_EQ(registry.GetModule(ModuleType::Tracking), tracking);

    registry.Destroy();
    // In reversed creation order a module is disposed of before the modules it depends on, so they
    // are still there while it shuts down.
    EXPECT_THAT(journal.disposed, ElementsAreArray(Reversed(*c.order)));
}

INSTANTIATE_TEST_SUITE_P(WorkedOrders, CreationOrderTest,
                         ::testing::Values(OrderCase{true, 21, &LazyOrder}, OrderCase{false, 45, &EagerOrder}));

// Drives the pass by hand. MoveNext returns true at each yield and false at the end, so the loop
// counts yields. There are 21, not 29: the 8 modules made as dependencies are created within the
// turn of a queued type and add no yield.
TEST_F(RegistryTest, InitializeWithYieldYieldsOncePerQueuedType) {
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", true}, {"initializeWithYields", true}}));
    StubEveryRegisteredModule(registry, journal);
    std::vector<std::string> errors;
    Engine::Routine pass = registry.InstantiateModules([&errors](const std::string& e) { errors.push_back(e); });
    int yields = 0;
    while (pass.MoveNext()) {
        ++yields;
    }
    EXPECT_EQ(yields, 21);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(journal.created.size(), 29u);
}

// Switching a module off removes its registration, not its dependency list: the five dependencies
// of Libzip are created in order and the accessor still answers null.
TEST_F(RegistryTest, SwitchedOffAccessorCreatesItsDependenciesAndAnswersNull) {
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    StubEveryRegisteredModule(registry, journal);
    ASSERT_FALSE(registry.IsRegistered(ModuleType::Libzip));
    EXPECT_EQ(registry.Libzip(), nullptr);
    EXPECT_THAT(journal.created, ElementsAreArray({"Logger", "Time", "TaskQueue", "AndroidActivityProvider", "FileSystem"}));
    // Again: nothing new is made, still null.
    EXPECT_EQ(registry.Libzip(), nullptr);
    EXPECT_EQ(journal.created.size(), 5u);
}

TEST_F(RegistryTest, AccessorIsMeasuredOnceAndHandsOutOneInstance) {
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    StubEveryRegisteredModule(registry, journal);
    std::vector<int> counts;
    registry.Metrics().OnModuleInitializationEnd += Runtime::Delegate<void(int, int)>(
        [&counts](const int count, int) { counts.push_back(count); });
    const ModulePtr first = registry.Breadcrumb();
    EXPECT_EQ(registry.Breadcrumb(), first);
    EXPECT_THAT(counts, ElementsAreArray({2}));  // Logger, then Breadcrumb
}

TEST_F(RegistryTest, EveryAccessorIsNullAfterDestroy) {
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", false}}));
    StubEveryRegisteredModule(registry, journal);
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    registry.Destroy();
    // GetModule otherwise creates on demand, so after Destroy it has to answer null without
    // calling a factory; the 45 creations counted below are those of the pass.
    for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
        const auto type = static_cast<ModuleType>(i);
        SCOPED_TRACE(std::string(ModuleTypeName(type)));
        EXPECT_EQ(registry.GetModule(type), nullptr);
    }
    // Nothing was built again.
    EXPECT_EQ(journal.created.size(), 45u);
}

TEST_F(RegistryTest, SecondFactoryOfATypeIsTheOneUsed) {
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    StubEveryRegisteredModule(registry, journal);
    auto second = std::make_shared<StubModule>("second", journal);
    registry.RegisterFactory(ModuleType::Breadcrumb, [second](RUVO&) -> ModulePtr { return second; });
    EXPECT_EQ(registry.Breadcrumb(), second);
}

// A failed pass ends its measurement: a later accessor counts what it creates once.
TEST_F(RegistryTest, FailedPassReportsItsTextAndReleasesItsCounter) {
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    StubEveryRegisteredModule(registry, journal);
    registry.RegisterFactory(ModuleType::Http, [](RUVO&) -> ModulePtr {
        throw Runtime::InvalidOperationException("Unable to instantiate Http Module.");
    });
    std::vector<std::string> errors;
    Engine::Routine pass = registry.InstantiateModules([&errors](const std::string& e) { errors.push_back(e); });
    // Draining the pass runs it up to the failure; the exception goes to the callback as text and
    // does not escape MoveNext.
    while (pass.MoveNext()) {
    }
    EXPECT_THAT(errors, ElementsAreArray(
                            {"An exception occured while creating RUVO modules: Unable to instantiate Http Module."}));
    EXPECT_FALSE(registry.Metrics().IsCollecting());

    std::vector<int> counts;
    registry.Metrics().OnModuleInitializationEnd += Runtime::Delegate<void(int, int)>(
        [&counts](const int count, int) { counts.push_back(count); });
    registry.Breadcrumb();
    // A fresh registry reports 2 for Breadcrumb, itself and Logger. Here it is 1, because the
    // failed pass had already made Logger, and what it made is kept.
    EXPECT_THAT(counts, ElementsAreArray({1}));
}

// A pass that failed can be run again. The factory reads fail by reference, so the same
// registration throws in the first pass and succeeds in the second.
TEST_F(RegistryTest, FailedTypeStaysQueuedForTheNextPass) {
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    StubEveryRegisteredModule(registry, journal);
    bool fail = true;
    registry.RegisterFactory(ModuleType::Http, [&fail, &journal](RUVO&) -> ModulePtr {
        if (fail) {
            throw Runtime::InvalidOperationException("Unable to instantiate Http Module.");
        }
        // Written after the throw, so a failed attempt leaves no entry and Http appears once in
        // the journal.
        journal.created.emplace_back("Http");
        return std::make_shared<StubModule>("Http", journal);
    });
    ASSERT_NE(registry.InstantiateModulesNow(), std::nullopt);
    EXPECT_GT(registry.QueuedModuleCount(), 0u);
    fail = false;
    EXPECT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    EXPECT_EQ(registry.QueuedModuleCount(), 0u);
    // Over both passes each expected module is created exactly once, so those from the failed pass
    // were kept. The comparison ignores order because the creations are spread over two passes.
    EXPECT_THAT(journal.created, ::testing::UnorderedElementsAreArray(LazyOrder));
}

TEST_F(RegistryTest, PassDurationIsReportedInMilliseconds) {
    // Static, so the lambdas can use it without a capture. It needs no reset when the test is
    // repeated, as just the difference of two readings counts: 0 to 1500 gives the same result as
    // 1500 to 3000.
    static std::int64_t now = 0;
    Vesk::RUVOInitializer::MetricsUtil::SetClockForTests([] { return now; });
    Journal journal;
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    registry.RegisterFactory(ModuleType::Breadcrumb, [](RUVO&) -> ModulePtr {
        // Moves the clock while the module is being made, between the readings at the start and
        // the end of the measurement. The null result does not prevent the report.
        now += 1500;
        return nullptr;
    });
    int elapsed = -1;
    registry.Metrics().OnModuleInitializationEnd += Runtime::Delegate<void(int, int)>(
        [&elapsed](int, const int ms) { elapsed = ms; });
    registry.Breadcrumb();
    EXPECT_EQ(elapsed, 1500);
}

// Every registered module has its binding now; the test marks one as the wiring marks a row
// without a binding.
TEST_F(RegistryTest, ModuleNotInThisBuildFailsWithItsClearError) {
    EXPECT_TRUE(RUVO(Configuration({{"useLazyInitialization", true}, {"initializeItemDeliverer", true}}))
                    .IsAvailableInThisBuild(ModuleType::ItemDeliverer));
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    registry.RegisterAsNotAvailable(ModuleType::ItemDeliverer, true);
    EXPECT_FALSE(registry.IsAvailableInThisBuild(ModuleType::ItemDeliverer));
    try {
        // A module that is not available throws, unlike a switched-off one, whose accessor answers
        // null; the message carries the name of the type.
        registry.ItemDeliverer();
        FAIL() << "no exception";
    } catch (const Runtime::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "The ItemDeliverer module is not available in this build.");
    }
}

// The shell's stand-ins are dropped without Dispose; a module of a factory of its own is
// disposed, and a failure there is logged and does not stop the others.
TEST_F(RegistryTest, DestroyDropsStandInsAndLogsAFailingDispose) {
    class FailingModule final : public Vesk::RUVO::ModuleApiBase::IRuvoModule {
    public:
        std::intptr_t NativeInstancePtr() const override { return 0; }
        bool IsNativeInstanceAvailable() const override { return false; }
        void Dispose() override { throw Runtime::NotImplementedException("The method or operation is not implemented."); }
    };
    std::vector<std::pair<Engine::LogType, std::string>> lines;
    const Runtime::Delegate<void(const std::string&, const std::string&, Engine::LogType)> record(
        [&lines](const std::string& text, const std::string&, const Engine::LogType type) {
            lines.emplace_back(type, text);
        });
    // Kept in a variable because the same delegate has to be passed to -= later: it refers to the
    // local lines, so it must not stay subscribed after the test.
    Engine::Debug::logMessageReceivedThreaded += record;
    {
        RUVO registry(Configuration({{"useLazyInitialization", true}}));
        EXPECT_NE(registry.Tracking(), nullptr);
        EXPECT_NE(registry.Identity(), nullptr);
        registry.Destroy();
        EXPECT_EQ(registry.Identity(), nullptr);
    }
    const auto errorsOf = [&lines] {
        return std::count_if(lines.begin(), lines.end(),
                             [](const auto& line) { return line.first == Engine::LogType::Error; });
    };
    EXPECT_EQ(errorsOf(), 0);
    lines.clear();
    {
        Journal journal;
        RUVO registry(Configuration({{"useLazyInitialization", true}}));
        registry.RegisterFactory(ModuleType::Tracking, [](RUVO&) -> ModulePtr { return std::make_shared<FailingModule>(); });
        registry.RegisterFactory(ModuleType::Breadcrumb,
                                 [&journal](RUVO&) -> ModulePtr { return std::make_shared<StubModule>("Breadcrumb", journal); });
        // Breadcrumb is created before Tracking, so in the reversed order Tracking is disposed of
        // first and throws. Breadcrumb in the journal therefore shows that Destroy went on after
        // the failure.
        registry.Breadcrumb();
        registry.GetModule(ModuleType::Tracking);
        registry.Destroy();
        EXPECT_THAT(journal.disposed, ElementsAreArray({"Breadcrumb"}));
    }
    Engine::Debug::logMessageReceivedThreaded -= record;
    EXPECT_EQ(errorsOf(), 1);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
        return line.second == "RUVO: disposing Tracking failed: The method or operation is not implemented.";
    }));
}

// The root-directory factory makes the SDK folders inside the asset's folder of the
// persistent-data path; an empty folder puts them directly under it.
TEST_F(RegistryTest, RootDirectoryFactoryCreatesTheSdkFolders) {
    const std::filesystem::path data =
        std::filesystem::path(::testing::TempDir()) / ("ruvo_registry_folders_" + std::to_string(::getpid()));
    for (const std::string folder : {"", "sdk"}) {
        SCOPED_TRACE(folder);
        // Each round starts without the folder, so the directories found below were made by this
        // round's registry.
        std::filesystem::remove_all(data);
        Engine::Application::SetPersistentDataPathForTests(data.string());
        {
            RUVO registry(Configuration({{"useLazyInitialization", true}, {"ruvoFolder", folder}}));
            ASSERT_NE(registry.RootDirProvider(), nullptr);
            registry.Destroy();
        }
        for (const char* name : {"cache", "synced", "nonSynced", "shared"}) {
            // With an empty folder, data / "" / name is the same place as data / name, so one
            // expression fits both rounds.
            EXPECT_TRUE(std::filesystem::is_directory(data / folder / name)) << name;
        }
    }
    Engine::Application::SetPersistentDataPathForTests(std::nullopt);
    std::filesystem::remove_all(data);
}

// The registration pass is measured like a creation pass and creates nothing.
TEST_F(RegistryTest, RegistrationPassReportsNoModules) {
    RUVO registry(Configuration({{"useLazyInitialization", true}}));
    std::vector<int> counts;
    registry.Metrics().OnModuleInitializationEnd += Runtime::Delegate<void(int, int)>(
        [&counts](const int count, int) { counts.push_back(count); });
    registry.RegisterModules();
    EXPECT_THAT(counts, ElementsAreArray({0}));
    EXPECT_FALSE(registry.Metrics().IsCollecting());
    for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
        EXPECT_FALSE(registry.IsModuleInitialized(static_cast<ModuleType>(i)));
    }
}

TEST_F(RegistryTest, DefaultAssetRegistersNoSwitchedModule) {
    // The defaults leave lazy initialization off, so as many types are queued as are registered:
    // 45 and 45, against 21 queued with the lazy switch on.
    RUVO registry(std::make_shared<RuvoRunConfiguration>());
    std::size_t registered = 0;
    for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
        registered += registry.IsRegistered(static_cast<ModuleType>(i)) ? 1 : 0;
    }
    // 45 rows; the terms of use are switched off, so neither they nor their views are there.
    EXPECT_EQ(registered, 45u);
    EXPECT_EQ(registry.QueuedModuleCount(), 45u);
    EXPECT_FALSE(registry.IsRegistered(ModuleType::TermsOfUseViews));
    EXPECT_EQ(registry.TermsOfUseViews(), nullptr);
}

}  // namespace
