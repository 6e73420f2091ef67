/*
 * Checks how the RUVO registry behaves when the Friendship and SocialMessaging modules refuse to
 * be constructed. Other registered modules get a stub factory, so those two refusals are the only
 * errors a test should meet. With lazy initialization the refusal surfaces as an exception from
 * the accessor; with eager initialization it comes back as the error text of
 * InstantiateModulesNow. The stub factories have to be registered before that call.
 */
#include <gmock/gmock.h>

#include <Engine/Debug.hpp>
#include <Engine/Engine.hpp>
#include <Runtime/Exceptions.hpp>
#include <Vesk/RUVOInitializer/RUVO.hpp>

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

constexpr const char* FriendshipText =
    "The Friendship Module has been excluded from the build using the preprocessing directive "
    "'EXCLUDE_RUVO_FRIENDSHIP' and cannot be instantiated.";
constexpr const char* SocialMessagingText =
    "The SocialMessaging Module has been excluded from the build using the preprocessing directive "
    "'EXCLUDE_RUVO_SOCIAL_MESSAGING' and cannot be instantiated.";

// Both social modules are requested in either mode, so the tests differ only in when creation is
// attempted.
std::shared_ptr<RuvoRunConfiguration> Configuration(const bool lazy) {
    auto configuration = std::make_shared<RuvoRunConfiguration>();
    configuration->ReadJson(nlohmann::json{{"useLazyInitialization", lazy},
                                           {"initializeFriendship", true},
                                           {"initializeSocialMessaging", true}});
    return configuration;
}

// Owns nothing, so Dispose has nothing to free; the non-zero handle merely makes the stub look
// live and must not be dereferenced.
class Stub final : public Vesk::RUVO::ModuleApiBase::IRuvoModule {
public:
    std::intptr_t NativeInstancePtr() const override { return 1; }
    bool IsNativeInstanceAvailable() const override { return true; }
    void Dispose() override {}
};

// Every registered module but the two compiled-out ones answers with a stub; the names of
// those created are recorded.
void StubAllButTheExcluded(RUVO& registry, std::vector<std::string>& created) {
    for (std::size_t i = 0; i < ModuleTypeCount; ++i) {
        const auto type = static_cast<ModuleType>(i);
        // The two skipped types keep the factory they already have, which is what lets the
        // exclusion text reach the tests.
        if (!registry.IsRegistered(type) || type == ModuleType::Friendship || type == ModuleType::SocialMessaging) {
            continue;
        }
        // The type is copied into the factory, but the vector is captured by reference and must
        // stay alive for as long as a factory can run.
        registry.RegisterFactory(type, [type, &created](RUVO&) -> ModulePtr {
            created.emplace_back(ModuleTypeName(type));
            return std::make_shared<Stub>();
        });
    }
}

class SocialExclusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Engine::Debug::SetConsoleOutput(false);
    }
    void TearDown() override { Engine::Debug::SetConsoleOutput(true); }
};

TEST_F(SocialExclusionTest, LazyCreationThrowsTheExclusionTextOnEveryAccess) {
    RUVO registry(Configuration(true));
    std::vector<std::string> created;
    StubAllButTheExcluded(registry, created);
    // No error yet: in lazy mode the refusal waits for the first access.
    ASSERT_EQ(registry.InstantiateModulesNow(), std::nullopt);
    // The second round shows that a failed creation is not remembered as a null module or a
    // different error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            registry.Friendship();
            FAIL() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), FriendshipText);
        }
        try {
            registry.SocialMessaging();
            FAIL() << "no exception";
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), SocialMessagingText);
        }
    }
    // Guilds is unaffected.
    EXPECT_NE(registry.Guilds(), nullptr);
}

// Friendship is queued before guilds: its refusal stops the pass, so guilds is never made.
TEST_F(SocialExclusionTest, EagerCreationStopsAtFriendship) {
    RUVO registry(Configuration(false));
    std::vector<std::string> created;
    StubAllButTheExcluded(registry, created);
    const auto error = registry.InstantiateModulesNow();
    // Fatal on purpose, because the next check dereferences the optional.
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(FriendshipText), std::string::npos) << *error;
    EXPECT_THAT(created, ::testing::Not(::testing::Contains("Guilds")));
}

}  // namespace
