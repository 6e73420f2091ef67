// The module base: one free per instance, disposal state, the construction errors.
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace {

using Vesk::RUVO::ModuleApiBase::RuvoModule;

class CountingModule final : public RuvoModule {
public:
    explicit CountingModule(const std::intptr_t instance) { SetNativeInstancePtr(instance); }
    void Touch() const { const CallScope call = EnterCall("Counting"); }
    // A native call that lasts until `leave` opens; `entered` opens once it holds the instance.
    void Hold(std::latch& entered, std::latch& leave) const {
        const CallScope call = EnterCall("Counting");
        entered.count_down();
        leave.wait();
        freedDuringCall = frees.load() != 0;
    }
    // A callback of the module's own call that disposes it, on the same thread.
    void DisposeFromInsideACall() {
        const CallScope call = EnterCall("Counting");
        Dispose();
    }
    std::atomic<int> frees{0};
    bool availableDuringFree = true;
    mutable bool freedDuringCall = false;

protected:
    void ReleaseUnmanagedResources() override {
        ++frees;
        availableDuringFree = IsNativeInstanceAvailable();
    }
};

class CompiledOutModule final : public RuvoModule {
public:
    CompiledOutModule() { Vesk::RUVO::ModuleApiBase::ThrowExcludedFromBuild("Ads", "EXCLUDE_RUVO_ADS"); }
};

TEST(RuvoModule, DisposeTwiceFreesOnce) {
    CountingModule module(0x1000);
    EXPECT_TRUE(module.IsNativeInstanceAvailable());
    module.Dispose();
    module.Dispose();
    EXPECT_EQ(module.frees, 1);
    EXPECT_EQ(module.NativeInstancePtr(), 0);
    EXPECT_FALSE(module.IsNativeInstanceAvailable());
    EXPECT_THROW(module.Touch(), Runtime::ObjectDisposedException);
}

TEST(RuvoModule, TheModuleIsDisposedBeforeItsInstanceIsFreed) {
    CountingModule module(0x1000);
    module.Dispose();
    // What the free runs (queued tasks, callbacks) finds the module gone already.
    EXPECT_FALSE(module.availableDuringFree);
}

// Dispose on another thread begins (the module reads as disposed, a new call is refused),
// then waits for the call in flight before it frees.
TEST(RuvoModule, DisposeWaitsForACallInFlightAndRefusesOneThatStartsMeanwhile) {
    CountingModule module(0x1000);
    std::latch entered(1);
    std::latch leave(1);
    std::thread caller([&] { module.Hold(entered, leave); });
    entered.wait();
    std::thread disposer([&] { module.Dispose(); });
    while (module.IsNativeInstanceAvailable()) {
        std::this_thread::yield();  // until Dispose has begun
    }
    EXPECT_THROW(module.Touch(), Runtime::ObjectDisposedException);
    leave.count_down();
    caller.join();
    disposer.join();
    EXPECT_FALSE(module.freedDuringCall);
    EXPECT_EQ(module.frees.load(), 1);
    EXPECT_EQ(module.NativeInstancePtr(), 0);
}

// A Dispose from inside the module's own call does not wait for that call.
TEST(RuvoModule, DisposeFromInsideItsOwnCallFreesWithoutWaitingForItself) {
    CountingModule module(0x1000);
    module.DisposeFromInsideACall();
    EXPECT_EQ(module.frees.load(), 1);
    EXPECT_THROW(module.Touch(), Runtime::ObjectDisposedException);
}

TEST(RuvoModule, AModuleWithoutAnInstanceIsNotAvailable) {
    const CountingModule module(0);
    EXPECT_FALSE(module.IsNativeInstanceAvailable());
}

TEST(RuvoModule, ACompiledOutModuleAlwaysRefusesConstruction) {
    try {
        CompiledOutModule module;
        FAIL() << "expected the excluded-module error";
    } catch (const Runtime::Exception& error) {
        EXPECT_STREQ(error.what(), "The Ads Module has been excluded from the build using the preprocessing directive "
                                   "'EXCLUDE_RUVO_ADS' and cannot be instantiated.");
    }
}

}  // namespace
