/*
 * Runs UrlProvider against a test library whose exported switches force unusual answers from its
 * text calls. A test sets a switch if it needs one, builds a module from three base URLs and
 * optional dependencies, reads an endpoint into an optional string or looks into the native
 * instance, and disposes the module. The switches take no instance, so they act on the library as
 * a whole and the fixture puts them back after each test.
 */
#include <gmock/gmock.h>

#include <Runtime/Exceptions.hpp>
#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/SessionKeyProvider/API/SessionKeyProvider.hpp>
#include <Vesk/RUVO/UrlProvider/API/UrlProvider.hpp>

#include <optional>
#include <string>

namespace {

using Vesk::RUVO::SessionKeyProvider::API::SessionKeyProvider;
using Vesk::RUVO::UrlProvider::API::UrlProvider;

class UrlProviderTest : public ::testing::Test {
protected:
    // Without this reset, a fixed text, drift or zero length set by one test could still be in
    // force for the next one.
    void TearDown() override {
        SetFixedText(nullptr);
        SetDrift(0);
        SetReportZero(0);
    }
    void SetFixedText(const char* text) const {
        library.Get<void (*)(const char*)>("ruvo_url_provider_standin_set_fixed_text")(text);
    }
    void SetDrift(int32_t bytes) const {
        library.Get<void (*)(int32_t)>("ruvo_url_provider_standin_set_second_call_drift")(bytes);
    }
    void SetReportZero(int32_t on) const { library.Get<void (*)(int32_t)>("ruvo_url_provider_standin_set_report_zero")(on); }

    TestSupport::StandinLibrary library{"libruvo-url-provider"};
};

TEST_F(UrlProviderTest, EndpointsComeFromTheBaseUrlsAndTheCurrentKey) {
    SessionKeyProvider session(nullptr);
    session.Set(std::string("abc"));
    // The module is given the session's address, so the session is declared first and disposed
    // last.
    UrlProvider module(nullptr, &session, "https://rpc", "https://track", "https://dm");
    std::optional<std::string> text;
    module.JsonRpcEndpoint(text);
    EXPECT_EQ(text, std::optional<std::string>("https://rpc/jsonrpc"));
    module.JsonRpcEndpointWithSessionKey(text);
    EXPECT_EQ(text, std::optional<std::string>("https://rpc/jsonrpc?session_key=abc"));
    module.TrackingEndpoint(text);
    EXPECT_EQ(text, std::optional<std::string>("https://track/track"));
    module.DirectMessageEndpointWithSessionKey(text);
    EXPECT_EQ(text, std::optional<std::string>("https://dm/dm?session_key=abc"));
    module.Dispose();
    session.Dispose();
}

// 11 bytes reported for a 10-character endpoint: the terminating zero is not part of it.
TEST_F(UrlProviderTest, ReportedLengthIncludesTheTerminatingZero) {
    SetFixedText("0123456789");
    UrlProvider module(nullptr, nullptr, "", "", "");
    std::optional<std::string> text;
    module.TrackingEndpoint(text);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), 10u);
    EXPECT_EQ(*text, "0123456789");
    module.Dispose();
}

TEST_F(UrlProviderTest, ChangedLengthOnTheSecondCallThrowsAndLeavesTheTextAbsent) {
    SetDrift(4);
    UrlProvider module(nullptr, nullptr, "https://rpc", "", "");
    // Starting from a present value proves that the failing call clears the output instead of
    // leaving the old text in it.
    std::optional<std::string> text = std::string("stale");
    try {
        module.JsonRpcEndpoint(text);
        FAIL() << "no exception";
    } catch (const Runtime::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Failed to assign \"buffer\".");
    }
    EXPECT_EQ(text, std::nullopt);
    module.Dispose();
}

TEST_F(UrlProviderTest, ReportedLengthZeroAnswersEmpty) {
    // A length of 0 does not even cover the terminating zero. The answer must still be a present,
    // empty string and not an absent one.
    SetReportZero(1);
    UrlProvider module(nullptr, nullptr, "https://rpc", "", "");
    std::optional<std::string> text;
    module.JsonRpcEndpoint(text);
    EXPECT_EQ(text, std::optional<std::string>(""));
    module.Dispose();
}

TEST_F(UrlProviderTest, NullDependenciesReachTheLibraryAsNull) {
    UrlProvider module(nullptr, nullptr, "", "", "");
    const auto* const block = reinterpret_cast<const UrlProviderModule*>(module.NativeInstancePtr());
    EXPECT_EQ(library.Get<void* (*)(const UrlProviderModule*)>("ruvo_url_provider_standin_logger")(block), nullptr);
    EXPECT_EQ(library.Get<void* (*)(const UrlProviderModule*)>("ruvo_url_provider_standin_session_key_provider")(block),
              nullptr);
    module.Dispose();
}

TEST_F(UrlProviderTest, NoInstanceThrowsTheModuleTextAndFreesNothing) {
    // The count belongs to the library, so only its change across the failed construction is
    // compared.
    const auto frees = library.Get<int32_t (*)()>("ruvo_url_provider_standin_free_count");
    const int32_t before = frees();
    // Affects the next instantiation only, so it must come right before the constructor under
    // test.
    library.Get<void (*)()>("ruvo_url_provider_standin_fail_next_instantiate")();
    try {
        UrlProvider module(nullptr, nullptr, "", "", "");
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate UrlProvider Module.");
    }
    EXPECT_EQ(frees(), before);
}

}  // namespace
