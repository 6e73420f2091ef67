/*
 * Drives ConfigurationProvider directly and through its start-up step, and checks who owns the
 * static instance and what a lookup returns. A shared fixture resets the engine, bootstrapper and
 * provider statics, records log lines and counts start-up successes and failures. Provider tests
 * attach the component themselves. Initializer tests register a template, hand a step list to a
 * Bootstrapper and let a later ReaderStep prove that the configuration was already available to
 * it.
 */
#include <gtest/gtest.h>

#include <Engine/Engine.hpp>
#include <Runtime/Exceptions.hpp>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Vesk/Bootstrapping/Bootstrapper.hpp"
#include "Vesk/Bootstrapping/StartupInitializerCatalog.hpp"
#include "Vesk/EnvironmentConfigurator/Core/ConfigurationCatalog.hpp"
#include "Vesk/EnvironmentConfigurator/Runtime/ConfigurationProvider.hpp"
#include "Vesk/EnvironmentConfigurator/Runtime/ConfigurationProviderInitializer.hpp"
#include "Vesk/EnvironmentConfigurator/Runtime/SampleConfiguration.hpp"

using Vesk::Bootstrapping::Bootstrapper;
using Vesk::Bootstrapping::StartupInitializer;
using Vesk::EnvironmentConfigurator::Core::BaseGameConfig;
using Vesk::EnvironmentConfigurator::Core::ConfigurationCatalog;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProvider;
using Vesk::EnvironmentConfigurator::Runtime::ConfigurationProviderInitializer;
using Vesk::EnvironmentConfigurator::Runtime::SampleConfiguration;

namespace {

// Left open for derivation so that the lookup can be tried with a middle class, between
// BaseGameConfig and a concrete asset.
class RunConfiguration : public BaseGameConfig {
public:
    int budget = 0;
    void ReadJson(const nlohmann::json& fields) override {
        BaseGameConfig::ReadJson(fields);
        // Passing the current value as the fallback keeps budget unchanged when the member is
        // absent.
        budget = fields.value("budget", budget);
    }
};

// Adds nothing to its base, so only its type can tell the two apart in a lookup.
class StagingRunConfiguration final : public RunConfiguration {};

// A later step that reads its configuration as the SDK's step would.
class ReaderStep final : public StartupInitializer {
public:
    // Runs to its end without suspending. It copes with a missing provider, so found is null both
    // when there was nothing to read and when the step never ran.
    Engine::Routine Init() override {
        ConfigurationProvider* const provider = ConfigurationProvider::Instance();
        found = provider != nullptr ? provider->GetConfiguration<SampleConfiguration>() : nullptr;
        co_return;
    }
    std::shared_ptr<SampleConfiguration> found;
};

class ConfigurationTest : public ::testing::Test {
protected:
    // The statics are reset before the handlers are attached, so that nothing left by an earlier
    // test is counted here. The handlers capture this and must not outlive the fixture; TearDown
    // makes no separate removal calls and relies on its resets for that.
    void SetUp() override {
        Engine::Reset();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
        Engine::Debug::SetConsoleOutput(false);
        Engine::Debug::logMessageReceived.Add(
            [this](const std::string& condition, const std::string&, Engine::LogType type) {
                // The level name goes in front, so a test can ask for "Error: " together with the
                // text.
                lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + condition);
            });
        Bootstrapper::OnInitialized += [this] { ++succeeded; };
        Bootstrapper::OnInitializationError += [this] { ++failed; };
        sample = std::make_shared<SampleConfiguration>();
        sample->aConfigurationItem = "sample";
    }

    // Both catalogs are reset as well, because IsReadFromAStartUpList registers a start-up type
    // that later tests should not find.
    void TearDown() override {
        Engine::Reset();
        Bootstrapper::ResetForTests();
        ConfigurationProvider::ResetForTests();
        Vesk::Bootstrapping::StartupInitializerCatalog::ResetForTests();
        ConfigurationCatalog::ResetForTests();
        Engine::Debug::SetConsoleOutput(true);
    }

    // The provider registers itself while AddComponent runs: tests read Instance() straight after
    // this call, with no frame in between. The reference belongs to the game object, so it is good
    // only until that object is destroyed.
    static ConfigurationProvider& CreateProvider(ConfigurationProvider::ConfigList configs) {
        return Engine::GameObject::Create("ConfigurationProvider").AddComponent<ConfigurationProvider>(std::move(configs));
    }

    // Start-up also begins inside AddComponent, so steps that never suspend have finished, or
    // failed, by the time this returns.
    static Bootstrapper& CreateRunner(Bootstrapper::InitializerList steps) {
        return Engine::GameObject::Create("Bootstrapper").AddComponent<Bootstrapper>(std::move(steps));
    }

    static void StepFrames(int n) { Engine::StepFrames(n, 1.0f / 60.0f); }

    // Matches a fragment anywhere in a line, so a test need not repeat the whole message.
    bool Logged(const std::string& fragment) const {
        for (const auto& line : lines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> lines;
    std::shared_ptr<SampleConfiguration> sample;
    int succeeded = 0;
    int failed = 0;
};

class ConfigurationProviderTest : public ConfigurationTest {};

// The null in the middle of the list is skipped without harm to the entry after it. The staging
// asset is found as StagingRunConfiguration, while asking for RunConfiguration or BaseGameConfig
// gives null, although both are its bases.
TEST_F(ConfigurationProviderTest, HandsOutAssetsByTheirExactType) {
    auto staging = std::make_shared<StagingRunConfiguration>();
    ConfigurationProvider& provider = CreateProvider({sample, nullptr, staging});
    EXPECT_EQ(ConfigurationProvider::Instance(), &provider);
    EXPECT_TRUE(ConfigurationProvider::IsInitialized());
    EXPECT_TRUE(provider.gameObject().isPersistent());
    EXPECT_EQ(provider.GetConfiguration<SampleConfiguration>(), sample);
    EXPECT_EQ(provider.GetConfiguration<StagingRunConfiguration>(), staging);
    // The derived asset is not found under its base class.
    EXPECT_EQ(provider.GetConfiguration<RunConfiguration>(), nullptr);
    EXPECT_EQ(provider.GetConfiguration<BaseGameConfig>(), nullptr);
}

// Being initialized means that a provider is registered, not that it holds anything; a lookup that
// finds nothing returns null.
TEST_F(ConfigurationProviderTest, AnEmptyListIsInitializedAndFindsNothing) {
    ConfigurationProvider& provider = CreateProvider({});
    EXPECT_TRUE(ConfigurationProvider::IsInitialized());
    EXPECT_EQ(provider.GetConfiguration<SampleConfiguration>(), nullptr);
}

TEST_F(ConfigurationProviderTest, ASecondProviderRemovesItselfAndLeavesTheFirstAlone) {
    ConfigurationProvider& first = CreateProvider({sample});
    Engine::GameObject& secondObject = Engine::GameObject::Create("ConfigurationProvider");
    // The handle can be asked about the object after its destruction, which the plain reference
    // above cannot.
    const Engine::Ref<Engine::GameObject> second(secondObject);
    secondObject.AddComponent<ConfigurationProvider>(ConfigurationProvider::ConfigList{});
    // The duplicate is gone as soon as AddComponent returns. The frame that follows then runs
    // whatever tear-down is pending, which must not clear the first provider's registration or its
    // assets.
    EXPECT_FALSE(second);
    StepFrames(1);
    EXPECT_EQ(ConfigurationProvider::Instance(), &first);
    EXPECT_TRUE(ConfigurationProvider::IsInitialized());
    EXPECT_EQ(ConfigurationProvider::Instance()->GetConfiguration<SampleConfiguration>(), sample);
}

// Instance() reads null straight after Destroy, before the frame that runs the tear-down.
// IsInitialized() is checked only after that frame.
TEST_F(ConfigurationProviderTest, DestroyingTheRegisteredProviderClearsInstanceAndIsInitialized) {
    ConfigurationProvider& provider = CreateProvider({sample});
    Engine::Destroy(&provider.gameObject());
    EXPECT_EQ(ConfigurationProvider::Instance(), nullptr);
    StepFrames(1);
    EXPECT_FALSE(ConfigurationProvider::IsInitialized());
}

// Two providers overlap here: the old one is marked for destruction but has not been torn down
// when the new one registers. Its late tear-down must leave alone a registration that is no longer
// its own. The old list is empty, so finding sample proves that the answer comes from the
// replacement.
TEST_F(ConfigurationProviderTest, AReplacementCreatedBeforeTheOldOnesTearDownAnswersFromItsOwnAssets) {
    ConfigurationProvider& old = CreateProvider({});
    Engine::Destroy(&old.gameObject());
    ConfigurationProvider& replacement = CreateProvider({sample});
    StepFrames(1);  // the old one's tear-down runs now
    EXPECT_EQ(ConfigurationProvider::Instance(), &replacement);
    EXPECT_TRUE(ConfigurationProvider::IsInitialized());
    EXPECT_EQ(replacement.GetConfiguration<SampleConfiguration>(), sample);
}

// A duplicate class is logged as an error, not thrown, and the provider stays usable. The numbers
// in the message are list positions, so sample at 0 wins over other at 1.
TEST_F(ConfigurationProviderTest, TwoAssetsOfOneClassKeepTheFirstAndSayWhy) {
    auto other = std::make_shared<SampleConfiguration>();
    ConfigurationProvider& provider = CreateProvider({sample, other});
    EXPECT_TRUE(ConfigurationProvider::IsInitialized());
    EXPECT_EQ(provider.GetConfiguration<SampleConfiguration>(), sample);
    EXPECT_TRUE(Logged("Error: ConfigurationProvider: configurations 0 and 1 are of the same class"));
}

// Adds nothing to the fixture; it gives the initializer tests a suite name of their own.
class ConfigurationProviderInitializerTest : public ConfigurationTest {};

// The reader comes after the step in the list, so its result shows that the provider existed
// before the next step ran. A frame count of 0 shows that the whole start-up finished inside
// CreateRunner.
TEST_F(ConfigurationProviderInitializerTest, CreatesTheProviderWithoutWaitingAFrame) {
    ConfigurationProvider::RegisterTemplate("ConfigurationProvider", {sample});
    auto step = std::make_shared<ConfigurationProviderInitializer>("ConfigurationProvider");
    auto reader = std::make_shared<ReaderStep>();
    CreateRunner({step, reader});

    EXPECT_EQ(Engine::Time::frameCount(), 0);
    EXPECT_EQ(succeeded, 1);
    ASSERT_NE(step->configurationProvider(), nullptr);
    EXPECT_EQ(step->configurationProvider(), ConfigurationProvider::Instance());
    EXPECT_TRUE(step->configurationProvider()->gameObject().isPersistent());
    EXPECT_EQ(reader->found, sample);
}

struct MissingPrefab {
    // Used as the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    // Empty means that no template was named at all, which is a different case from a name that
    // nobody registered.
    std::optional<std::string> prefab;
};

class ConfigurationProviderInitializerMissing : public ConfigurationTest,
                                                public ::testing::WithParamInterface<MissingPrefab> {};

// Both cases must end in the same message. The frames after the failure give a wrongly continued
// start-up time to show itself: success stays at 0 and the reader finds nothing.
TEST_P(ConfigurationProviderInitializerMissing, FailsAndStopsTheStartUp) {
    auto step = std::make_shared<ConfigurationProviderInitializer>(GetParam().prefab);
    auto reader = std::make_shared<ReaderStep>();
    std::vector<std::string> messages;
    step->OnInitializationError += [&](std::string message) { messages.push_back(message); };
    CreateRunner({step, reader});
    StepFrames(2);
    EXPECT_EQ(messages, (std::vector<std::string>{"ConfigurationProvider Prefab reference is missing"}));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(ConfigurationProvider::Instance(), nullptr);
    EXPECT_EQ(reader->found, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Prefabs, ConfigurationProviderInitializerMissing,
                         ::testing::Values(MissingPrefab{"Unset", std::nullopt},
                                           MissingPrefab{"Unregistered", std::string("NoSuchTemplate")}),
                         [](const ::testing::TestParamInfo<MissingPrefab>& info) { return info.param.name; });

// This template exists but its builder adds no component, so the clone can be made and still be
// useless. The step has to report that and also destroy the clone, which is why the search for
// "Empty(Clone)" must come back null.
TEST_F(ConfigurationProviderInitializerTest, ATemplateWithoutProviderFailsInsteadOfWaiting) {
    Engine::Templates::Register("Empty", [](Engine::GameObject&) {});
    auto step = std::make_shared<ConfigurationProviderInitializer>("Empty");
    std::vector<std::string> messages;
    step->OnInitializationError += [&](std::string message) { messages.push_back(message); };
    CreateRunner({step});
    StepFrames(1);
    EXPECT_EQ(messages,
              (std::vector<std::string>{"ConfigurationProvider Prefab has no ConfigurationProvider component"}));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Engine::GameObject::Find("Empty(Clone)"), nullptr);
}

// The first attempt fails inside CreateRunner, before any frame, because the template is not
// registered yet. Registering it and calling Retry on the same runner must run the step again and
// then reach the reader.
TEST_F(ConfigurationProviderInitializerTest, RetryAfterTheTemplateAppearsCreatesTheProvider) {
    auto step = std::make_shared<ConfigurationProviderInitializer>("ConfigurationProvider");
    auto reader = std::make_shared<ReaderStep>();
    Bootstrapper& runner = CreateRunner({step, reader});
    ASSERT_EQ(failed, 1);

    ConfigurationProvider::RegisterTemplate("ConfigurationProvider", {sample});
    runner.Retry();
    StepFrames(1);
    EXPECT_EQ(succeeded, 1);
    EXPECT_NE(ConfigurationProvider::Instance(), nullptr);
    EXPECT_EQ(reader->found, sample);
}

// The provider's object is separate from the runner's, so destroying the runner removes it only
// because the step tears down what it created. Two frames leave room for one destruction to follow
// from the other. Afterwards the step's own accessor must read null, not a dangling pointer.
TEST_F(ConfigurationProviderInitializerTest, TearDownDestroysTheProvider) {
    ConfigurationProvider::RegisterTemplate("ConfigurationProvider", {sample});
    auto step = std::make_shared<ConfigurationProviderInitializer>("ConfigurationProvider");
    Bootstrapper& runner = CreateRunner({step});
    ASSERT_TRUE(ConfigurationProvider::IsInitialized());

    Engine::Destroy(&runner.gameObject());
    StepFrames(2);
    EXPECT_EQ(ConfigurationProvider::Instance(), nullptr);
    EXPECT_FALSE(ConfigurationProvider::IsInitialized());
    EXPECT_EQ(step->configurationProvider(), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("ConfigurationProvider(Clone)"), nullptr);
}

// A missing "configurationProviderPrefab" has to arrive as nullopt. That is the "Unset" case
// above, which fails the start-up with the missing-reference message.
TEST_F(ConfigurationProviderInitializerTest, IsReadFromAStartUpList) {
    ConfigurationProviderInitializer::RegisterStartupType();
    const auto steps = Vesk::Bootstrapping::StartupInitializerCatalog::FromJson(
        R"({ "initializers": [ { "type": "ConfigurationProviderInitializer", "configurationProviderPrefab": "Config" },
                               { "type": "ConfigurationProviderInitializer" } ] })");
    ASSERT_EQ(steps.size(), 2u);
    const auto named = std::dynamic_pointer_cast<ConfigurationProviderInitializer>(steps[0]);
    const auto unnamed = std::dynamic_pointer_cast<ConfigurationProviderInitializer>(steps[1]);
    ASSERT_NE(named, nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(named->configurationProviderPrefab(), std::optional<std::string>("Config"));
    EXPECT_EQ(unnamed->configurationProviderPrefab(), std::nullopt);
}

}  // namespace
