/*
 * Runs the sign-in client and sign-in source bindings side by side to show that they share no
 * value and no subscribers. Each holds one integer id that Set stores, Get returns and a
 * subscriber receives on change. Subscribe fills in a handler that the caller disposes, and once
 * that is done later changes no longer reach the callback.
 */
#include <gmock/gmock.h>

#include <Vesk/RUVO/SignInClientProvider/API/SignInClientProvider.hpp>
#include <Vesk/RUVO/SignInClientProvider/Data/SignInClientProviderConstants.hpp>
#include <Vesk/RUVO/SignInSourceProvider/API/SignInSourceProvider.hpp>
#include <Vesk/RUVO/SignInSourceProvider/Data/SignInSourceProviderConstants.hpp>

#include <memory>
#include <vector>

namespace {

using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::SignInClientProvider::API::SignInClientProvider;
using Vesk::RUVO::SignInClientProvider::Data::SignInClientProviderConstants;
using Vesk::RUVO::SignInSourceProvider::API::SignInSourceProvider;
using Vesk::RUVO::SignInSourceProvider::Data::SignInSourceProviderConstants;

TEST(SignInProvidersTest, TheTwoProvidersAreIndependentAndPassIdsUnchecked) {
    SignInClientProvider client(nullptr);
    SignInSourceProvider source(nullptr);
    std::vector<int32_t> clientChanges;
    std::vector<int32_t> sourceChanges;
    std::shared_ptr<NativeAllocationsHandler> clientHandler;
    std::shared_ptr<NativeAllocationsHandler> sourceHandler;
    client.Subscribe([&clientChanges](const int32_t v) { clientChanges.push_back(v); }, clientHandler);
    source.Subscribe([&sourceChanges](const int32_t v) { sourceChanges.push_back(v); }, sourceHandler);

    source.Set(SignInSourceProviderConstants::RUVO_SIGN_IN_SOURCE_HOLDRA_ANDROID);
    client.Set(12345);  // outside the table: passed through
    EXPECT_EQ(source.Get(), 8);
    EXPECT_EQ(client.Get(), 12345);
    // Each list holds exactly one id, so neither provider reported the other's change.
    EXPECT_THAT(sourceChanges, ::testing::ElementsAre(8));
    EXPECT_THAT(clientChanges, ::testing::ElementsAre(12345));

    clientHandler->Dispose();
    sourceHandler->Dispose();
    client.Dispose();
    source.Dispose();
}

// A change reported after the subscriber disposed its handler finds no callback.
TEST(SignInProvidersTest, ChangeAfterTheHandlerIsDisposedIsDropped) {
    SignInSourceProvider source(nullptr);
    int calls = 0;
    std::shared_ptr<NativeAllocationsHandler> handler;
    source.Subscribe([&calls](int32_t) { ++calls; }, handler);
    handler->Dispose();
    source.Set(SignInSourceProviderConstants::RUVO_SIGN_IN_SOURCE_APPLE_IOS);
    EXPECT_EQ(calls, 0);
    source.Dispose();
}

// The two tables mark an invalid id differently, so a test for -1 on a source id, or for 97 on a
// client id, would miss it.
TEST(SignInProvidersTest, InvalidIdsDiffer) {
    EXPECT_EQ(SignInClientProviderConstants::RUVO_SIGN_IN_CLIENT_INVALID, -1);
    EXPECT_EQ(SignInSourceProviderConstants::RUVO_SIGN_IN_SOURCE_INVALID, 97);
}

}  // namespace
