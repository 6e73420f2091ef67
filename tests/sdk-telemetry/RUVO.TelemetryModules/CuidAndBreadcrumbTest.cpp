#include <gmock/gmock.h>

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Breadcrumb/API/Breadcrumb.hpp>
#include <Vesk/RUVO/CuidProvider/API/CuidProvider.hpp>
#include <Vesk/RUVO/ModuleApiBase/Callbacks/NativeAllocationsManager.hpp>

#include <climits>
#include <string>
#include <vector>

namespace {

using Vesk::RUVO::Breadcrumb::API::Breadcrumb;
using Vesk::RUVO::CuidProvider::API::CuidProvider;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsManager;

class CuidValues : public ::testing::TestWithParam<int64_t> {
protected:
    TestSupport::StandinLibrary library{"libruvo-cuid-provider"};
};

// Any value, 0 and negative ones included, reaches the library and comes back unchanged.
TEST_P(CuidValues, SetReachesTheLibraryAndGetReturnsIt) {
    // The null argument is a missing dependency, which the constructor accepts.
    CuidProvider module(nullptr);
    module.Set(GetParam());
    // The symbol is looked up by text, so the compiler cannot check the function type written
    // here. It must be kept in step with the library by hand.
    EXPECT_EQ(library.Get<int64_t (*)(const CuidProviderModule*)>("ruvo_cuid_provider_standin_value")(
                  reinterpret_cast<const CuidProviderModule*>(module.NativeInstancePtr())),
              GetParam());
    EXPECT_EQ(module.Get(), GetParam());
    module.Dispose();
}

// The two extremes show a value cut to 32 bits: INT64_MAX would come back as -1 and INT64_MIN as
// 0.
INSTANTIATE_TEST_SUITE_P(Ids, CuidValues, ::testing::Values(int64_t{0}, int64_t{-1}, int64_t{42}, INT64_MIN, INT64_MAX));

TEST(CuidProviderTest, ChangesReachTheSubscriberUntilItsHandlerIsDisposed) {
    TestSupport::StandinLibrary library{"libruvo-cuid-provider"};
    CuidProvider module(nullptr);
    std::vector<int64_t> heard;
    std::shared_ptr<NativeAllocationsHandler> handler;
    // Subscribe answers twice: the returned handle ends the library's subscription, while the
    // handler it fills in ends delivery to the lambda. The test ends them separately.
    const int64_t handle = module.Subscribe([&heard](int64_t id) { heard.push_back(id); }, handler);
    module.Set(7);
    module.Set(-8);
    handler->Dispose();
    // A change reported after the handler went is dropped by the lookup.
    library.Get<void (*)(const CuidProviderModule*, int64_t)>("ruvo_cuid_provider_standin_announce")(
        reinterpret_cast<const CuidProviderModule*>(module.NativeInstancePtr()), 9);
    // The 9 announced after the disposal is missing, although the library's own subscription is
    // still there until Unsubscribe below.
    EXPECT_THAT(heard, ::testing::ElementsAre(7, -8));
    module.Unsubscribe(handle);
    module.Dispose();
}

TEST(CuidProviderTest, ASubscriberThatThrowsReachesTheExitHookWithTheEntryName) {
    std::vector<std::string> names;
    // The hook is static and holds a reference to names, so it must be cleared before names goes
    // out of scope.
    NativeAllocationsManager::SetCallbackExceptionExitHandler(
        [&names](std::exception_ptr, const std::string& name) { names.push_back(name); });
    CuidProvider module(nullptr);
    std::shared_ptr<NativeAllocationsHandler> handler;
    module.Subscribe([](int64_t) { throw std::runtime_error("boom"); }, handler);
    // Set returns normally although the subscriber throws: the exception goes to the hook and does
    // not travel back through the native call.
    module.Set(1);
    NativeAllocationsManager::ClearCallbackExceptionExitHandler();
    EXPECT_THAT(names, ::testing::ElementsAre("CuidProvider.RuvoCuidProviderApiSubscribeCallback"));
    handler->Dispose();
    module.Dispose();
}

class BreadcrumbTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The byte belongs to the library and not to one module, so a forced answer could
        // otherwise carry over into a test that expects the real one.
        library.Get<void (*)(int32_t)>("ruvo_breadcrumb_standin_set_unsubscribe_byte")(-1);
    }
    TestSupport::StandinLibrary library{"libruvo-breadcrumb"};
};

TEST_F(BreadcrumbTest, ReportedErrorsReachTheSubscriberAsTheirText) {
    Breadcrumb module(nullptr);
    std::vector<std::string> heard;
    std::shared_ptr<NativeAllocationsHandler> handler;
    const int64_t id = module.Subscribe([&heard](const std::string& message) { heard.push_back(message); }, handler);
    module.ReportError("first \xc3\xa9");
    // A null text from the library arrives as an empty string, so the subscriber's std::string is
    // never built from a null pointer.
    library.Get<void (*)(const BreadcrumbModule*, const char*)>("ruvo_breadcrumb_standin_announce")(
        reinterpret_cast<const BreadcrumbModule*>(module.NativeInstancePtr()), nullptr);
    EXPECT_THAT(heard, ::testing::ElementsAre("first \xc3\xa9", ""));
    // The count is 1 because announcing calls the subscriber without reporting an error.
    EXPECT_EQ(library.Get<int32_t (*)(const BreadcrumbModule*)>("ruvo_breadcrumb_standin_error_count")(
                  reinterpret_cast<const BreadcrumbModule*>(module.NativeInstancePtr())),
              1);
    EXPECT_TRUE(module.Unsubscribe(id));
    // The first call used the id up, so the same id now answers false.
    EXPECT_FALSE(module.Unsubscribe(id));
    handler->Dispose();
    module.Dispose();
}

// The one-byte answer of unsubscribe: a zero byte is false, any other byte true.
class UnsubscribeBytes : public BreadcrumbTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(UnsubscribeBytes, ReadAsBool) {
    library.Get<void (*)(int32_t)>("ruvo_breadcrumb_standin_set_unsubscribe_byte")(GetParam().first);
    Breadcrumb module(nullptr);
    // No subscription 3 was made; the answer comes from the forced byte alone.
    EXPECT_EQ(module.Unsubscribe(3), GetParam().second);
    module.Dispose();
}

// 2 has its lowest bit clear, so reading one bit, or comparing with 1, would wrongly give false
// for it.
INSTANTIATE_TEST_SUITE_P(Bytes, UnsubscribeBytes,
                         ::testing::Values(std::make_pair(0, false), std::make_pair(1, true), std::make_pair(2, true),
                                           std::make_pair(255, true)));

TEST(CuidAndBreadcrumbFailures, NoInstanceThrowsTheModulesText) {
    TestSupport::StandinLibrary cuid{"libruvo-cuid-provider"};
    // The failure is set before the constructor runs, because the constructor is what asks the
    // library for an instance.
    cuid.Get<void (*)()>("ruvo_cuid_provider_standin_fail_next_instantiate")();
    EXPECT_THAT([] { CuidProvider module(nullptr); },
                ::testing::ThrowsMessage<std::exception>(::testing::StrEq("Unable to instantiate CuidProvider Module.")));
    TestSupport::StandinLibrary breadcrumb{"libruvo-breadcrumb"};
    breadcrumb.Get<void (*)()>("ruvo_breadcrumb_standin_fail_next_instantiate")();
    EXPECT_THAT([] { Breadcrumb module(nullptr); },
                ::testing::ThrowsMessage<std::exception>(::testing::StrEq("Unable to instantiate Breadcrumb Module.")));
}

}  // namespace
