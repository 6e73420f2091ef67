// The module base: one free per instance, disposal state, the construction errors.
#include <gtest/gtest.h>

#include <Runtime/Exceptions.hpp>

#include "Vesk/RUVO/ModuleApiBase/RuvoModule.hpp"

namespace {

using Vesk::RUVO::ModuleApiBase::RuvoModule;

class CountingModule final : public RuvoModule {
public:
    explicit CountingModule(const std::intptr_t instance) { SetNativeInstancePtr(instance); }
    void Touch() const { const CallScope call = EnterCall("Counting"); }
    int frees = 0;
    bool availableDuringFree = true;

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
