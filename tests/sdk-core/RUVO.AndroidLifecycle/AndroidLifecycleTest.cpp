#include <gmock/gmock.h>
#include "ruvo_android_lifecycle.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/AndroidLifecycle/API/AndroidLifecycle.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Vesk::RUVO::AndroidLifecycle::API::AndroidLifecycle;
using Vesk::RUVO::AndroidLifecycle::Data::AndroidLifecycleThread;
using Vesk::RUVO::ModuleApiBase::Callbacks::NativeAllocationsHandler;

// Subscription ids are 32-bit, in the binding and in the library's table.
static_assert(std::is_same_v<decltype(std::declval<AndroidLifecycle&>().SubscribeOnStart(
                                 {}, AndroidLifecycleThread::RUVO_ANDROID_LIFECYCLE_ON_GAME_THREAD,
                                 std::declval<std::shared_ptr<NativeAllocationsHandler>&>())),
                             std::int32_t>);
// Both checks use the calls only inside decltype, so nothing runs and the null arguments are never
// passed.
static_assert(std::is_same_v<decltype(AndroidLifecycleApi::subscribe_on_pause(AndroidLifecycleState{}, nullptr, 0, nullptr)),
                             int32_t>);

class AndroidLifecycleTest : public ::testing::Test {
protected:
    // The export is looked up by name but typed from its header declaration, so a changed
    // signature fails to compile here. The defaults serve events that carry no values.
    void Raise(const AndroidLifecycle& module, int32_t event, int32_t request = 0, int32_t result = 0,
               void* intent = nullptr) const {
        library.Get<decltype(&ruvo_android_lifecycle_standin_raise)>("ruvo_android_lifecycle_standin_raise")(
            reinterpret_cast<const AndroidLifecycleModule*>(module.NativeInstancePtr()), event, request, result, intent);
    }
    int32_t LastThread(const AndroidLifecycle& module) const {
        return library.Get<decltype(&ruvo_android_lifecycle_standin_last_thread)>("ruvo_android_lifecycle_standin_last_thread")(
            reinterpret_cast<const AndroidLifecycleModule*>(module.NativeInstancePtr()));
    }

    TestSupport::StandinLibrary library{"libruvo-android-lifecycle"};
};

TEST_F(AndroidLifecycleTest, ActivityResultKeepsItsArgumentOrderAndTheThreadIsPassedOn) {
    AndroidLifecycle module(nullptr, nullptr);
    // 64-bit elements hold the two 32-bit codes and the pointer-sized intent without loss.
    std::vector<std::int64_t> seen;
    std::shared_ptr<NativeAllocationsHandler> handler;
    const std::int32_t id = module.SubscribeOnActivityResult(
        [&seen](const std::int32_t request, const std::int32_t result, const std::intptr_t intent) {
            seen = {request, result, intent};
        },
        AndroidLifecycleThread::RUVO_ANDROID_LIFECYCLE_ON_GAME_THREAD, handler);
    EXPECT_GT(id, 0);
    // The game thread value has to arrive in the library as 1.
    EXPECT_EQ(LastThread(module), 1);
    int intentObject = 0;
    // The three values all differ, so swapped arguments would show. The intent is only compared as
    // an address and never read through.
    Raise(module, 0, 7, -1, &intentObject);
    EXPECT_THAT(seen, ::testing::ElementsAre(7, -1, reinterpret_cast<std::intptr_t>(&intentObject)));
    module.UnsubscribeOnActivityResult(id);
    handler->Dispose();
    module.Dispose();
}

TEST_F(AndroidLifecycleTest, EventsWithoutValuesAndCachedEventsDeliveredByFlush) {
    AndroidLifecycle module(nullptr, nullptr);
    module.FlushCachedEvents();  // nobody listens: nothing happens
    Raise(module, 8);            // pause, before anyone subscribes: cached
    int pauses = 0;
    std::shared_ptr<NativeAllocationsHandler> handler;
    module.SubscribeOnPause([&pauses] { ++pauses; }, AndroidLifecycleThread::RUVO_ANDROID_LIFECYCLE_ON_ANDROID_THREAD,
                            handler);
    // Subscribing does not deliver the cached pause by itself; that takes the flush.
    EXPECT_EQ(pauses, 0);
    module.FlushCachedEvents();
    EXPECT_EQ(pauses, 1);
    Raise(module, 8);
    // With a subscriber present the event arrives without a flush, and the cached one is not
    // repeated: 1 + 1 = 2.
    EXPECT_EQ(pauses, 2);
    handler->Dispose();
    module.Dispose();
}

TEST_F(AndroidLifecycleTest, EventAfterTheHandlerIsDisposedIsDropped) {
    AndroidLifecycle module(nullptr, nullptr);
    int resumes = 0;
    std::shared_ptr<NativeAllocationsHandler> handler;
    module.SubscribeOnResume([&resumes] { ++resumes; }, AndroidLifecycleThread::RUVO_ANDROID_LIFECYCLE_ON_GAME_THREAD,
                             handler);
    // There is no unsubscribe here, so the library still holds the subscription and the binding
    // has to drop the event.
    handler->Dispose();
    Raise(module, 7);
    EXPECT_EQ(resumes, 0);
    module.Dispose();
}

TEST_F(AndroidLifecycleTest, NoInstanceThrowsTheModuleText) {
    // This must come before the constructor, which is where the instance is requested.
    library.Get<void (*)()>("ruvo_android_lifecycle_standin_fail_next_instantiate")();
    try {
        AndroidLifecycle module(nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Unable to instantiate AndroidLifecycle Module.");
    }
}

}  // namespace
