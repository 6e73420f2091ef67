#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>
#include <Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider;

class SessionKeyProviderTest : public ::testing::Test {
protected:
    TestSupport::StandinLibrary library{"libruvo-session-key-provider"};
    // Get finds a function by name and takes its type from the caller. The compiler cannot compare
    // the two, so the written signature must match the library's.
    int32_t KeyFrees() const { return library.Get<int32_t (*)()>("ruvo_session_key_provider_standin_key_free_count")(); }
    const void* LastFreed() const {
        return library.Get<const void* (*)()>("ruvo_session_key_provider_standin_last_freed_key")();
    }
    // Makes the library report a change by itself, without a Set. This is how a test delivers a
    // null key to the subscriber.
    void Announce(const SessionKeyProvider& module, const char* key) const {
        library.Get<void (*)(const SessionKeyProviderModule*, const char*)>("ruvo_session_key_provider_standin_announce")(
            reinterpret_cast<const SessionKeyProviderModule*>(module.NativeInstancePtr()), key);
    }
};

// The null pointer is handed back like any text, so each Get is matched by exactly one free, with
// or without a key.
TEST_F(SessionKeyProviderTest, GetWithoutAKeyIsAbsentAndFreesTheNullPointerOnce) {
    SessionKeyProvider module(nullptr);
    const int32_t before = KeyFrees();
    EXPECT_EQ(module.Get(), std::nullopt);
    EXPECT_EQ(KeyFrees(), before + 1);
    EXPECT_EQ(LastFreed(), nullptr);
    module.Dispose();
}

TEST_F(SessionKeyProviderTest, GetReturnsACopyAndHandsTheTextBackOnce) {
    SessionKeyProvider module(nullptr);
    module.Set(std::string("k-123"));
    // Taken after Set, so the difference of one belongs to Get alone.
    const int32_t before = KeyFrees();
    const std::optional<std::string> key = module.Get();
    EXPECT_EQ(KeyFrees(), before + 1);
    EXPECT_NE(LastFreed(), nullptr);
    // The library's text is gone; the copy stays.
    EXPECT_EQ(key, std::optional<std::string>("k-123"));
    module.Set(std::nullopt);
    EXPECT_EQ(module.Get(), std::nullopt);
    module.Dispose();
}

TEST_F(SessionKeyProviderTest, ChangesReachTheSubscriberUntilUnsubscribed) {
    SessionKeyProvider module(nullptr);
    std::vector<std::optional<std::string>> seen;
    std::shared_ptr<Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler> handler;
    // Subscribe fills in the handler, which keeps the callback reachable, and returns the id that
    // Unsubscribe needs.
    const int64_t id = module.Subscribe([&seen](const std::optional<std::string>& key) { seen.push_back(key); }, handler);
    module.Set(std::string("first"));
    Announce(module, nullptr);
    module.Unsubscribe(id);
    module.Set(std::string("second"));
    // "second" is missing because it was set after Unsubscribe; the null came from Announce.
    EXPECT_THAT(seen, ::testing::ElementsAre(std::optional<std::string>("first"), std::nullopt));
    handler->Dispose();
    module.Dispose();
}

// The key is a secret of the session: neither the binding nor its library logs it.
TEST_F(SessionKeyProviderTest, TheKeyIsNeverLogged) {
    // Created before the module and read after it is gone, so lines written during construction
    // and disposal are checked too.
    TestSupport::SafeLogCapture logs;
    {
        SessionKeyProvider module(nullptr);
        std::shared_ptr<Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler> handler;
        // The callback does nothing, but subscribing sends the key through the callback path as
        // well as through Set and Get.
        module.Subscribe([](const std::optional<std::string>&) {},
                         handler);
        module.Set(std::string("secret-key-42"));
        module.Get();
        handler->Dispose();
        module.Dispose();
    }
    for (const std::string& line : logs.Lines()) {
        EXPECT_THAT(line, ::testing::Not(::testing::HasSubstr("secret-key-42")));
    }
}

TEST_F(SessionKeyProviderTest, NoInstanceThrowsTheModuleText) {
    // Affects the next instantiate only, which is the one inside the constructor below.
    library.Get<void (*)()>("ruvo_session_key_provider_standin_fail_next_instantiate")();
    try {
        SessionKeyProvider module(nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate SessionKeyProvider Module.");
    }
}

}  // namespace
