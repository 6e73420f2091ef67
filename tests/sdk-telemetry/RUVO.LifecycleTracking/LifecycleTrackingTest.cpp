#include <gmock/gmock.h>
#include "ruvo_lifecycle_tracking.h"

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/LifecycleTracking/API/LifecycleTracking.hpp>
#include <Vesk/RUVOInitializer/Lifecycle/RuvoLifecycle.hpp>

#include <memory>

namespace {

using Vesk::RUVO::LifecycleTracking::API::LifecycleTracking;
using Vesk::RUVO::LifecycleTracking::Data::AppClientModuleVersion;
using Vesk::RUVOInitializer::RuvoLifecycle;

class LifecycleTrackingTest : public ::testing::Test {
protected:
    // Clears the rewrite again so that it cannot change the version records of a later test.
    void TearDown() override { Control<void (*)(const char*)>("ruvo_lifecycle_tracking_standin_set_rewrite_name")(nullptr); }

    // Looks up a library function by name and returns it as type F. Nothing compares F with the
    // real signature, so the caller must name the right one.
    template <typename F>
    F Control(const char* name) const {
        return library.Get<F>(name);
    }
    static std::shared_ptr<LifecycleTracking> Make() {
        // No dependency is supplied. The result is a shared pointer because RuvoLifecycle takes
        // the module in that form.
        return std::make_shared<LifecycleTracking>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 7);
    }
    const LifecycleTrackingModule* Block(const LifecycleTracking& module) const {
        return reinterpret_cast<const LifecycleTrackingModule*>(module.NativeInstancePtr());
    }
    int32_t FocusGains(const LifecycleTracking& m) const {
        // Taking the type from the header's declaration keeps it in step with the function; only
        // the name has to be spelled out.
        return Control<decltype(&ruvo_lifecycle_tracking_standin_focus_gains)>("ruvo_lifecycle_tracking_standin_focus_gains")(Block(m));
    }
    int32_t AppStarts(const LifecycleTracking& m) const {
        return Control<decltype(&ruvo_lifecycle_tracking_standin_app_starts)>("ruvo_lifecycle_tracking_standin_app_starts")(Block(m));
    }

    TestSupport::StandinLibrary library{"libruvo-lifecycle-tracking"};
};

TEST_F(LifecycleTrackingTest, NullVersionRecordPassesAddressZeroAndTheCountUnchanged) {
    const auto module = Make();
    std::shared_ptr<AppClientModuleVersion> versions;
    // The record is passed by reference and may be replaced. With none given it stays null, yet
    // the count of 3 is still forwarded as it is.
    module->OnAppStart("1.2.3", "", "", versions, 3);
    EXPECT_EQ(versions, nullptr);
    EXPECT_EQ(Control<decltype(&ruvo_lifecycle_tracking_standin_last_versions_address)>(
                  "ruvo_lifecycle_tracking_standin_last_versions_address")(Block(*module)),
              nullptr);
    EXPECT_EQ(Control<decltype(&ruvo_lifecycle_tracking_standin_last_versions_count)>(
                  "ruvo_lifecycle_tracking_standin_last_versions_count")(Block(*module)),
              3u);
    EXPECT_STREQ(Control<decltype(&ruvo_lifecycle_tracking_standin_last_build_string)>(
                     "ruvo_lifecycle_tracking_standin_last_build_string")(Block(*module)),
                 "1.2.3");
    module->Dispose();
}

TEST_F(LifecycleTrackingTest, VersionRecordIsReadBackFromTheNativeCopy) {
    const auto module = Make();
    auto versions = std::make_shared<AppClientModuleVersion>(AppClientModuleVersion{"core", "4.5"});
    // Keeps the original record alive, so that both the pointer and the contents can be compared
    // after the call replaces the variable.
    const auto passed = versions;
    module->OnAppStart("1", "", "", versions, 1);
    EXPECT_NE(versions, passed);  // a new record
    EXPECT_EQ(*versions, *passed);

    // The library now changes the name in its native copy. Seeing the new name beside the
    // untouched version proves that the record is read back after the call and not simply cloned
    // from the input.
    Control<void (*)(const char*)>("ruvo_lifecycle_tracking_standin_set_rewrite_name")("rewritten");
    module->OnAppStart("1", "", "", versions, 1);
    EXPECT_EQ(versions->Name, std::optional<std::string>("rewritten"));
    EXPECT_EQ(versions->Version, std::optional<std::string>("4.5"));
    module->Dispose();
}

// The pump reports the app start once and every regain of focus, never a loss.
TEST_F(LifecycleTrackingTest, PumpReportsFocusOnlyWhenGained) {
    // Focus goes false, true, false, true. The count is 0 after the first step and 2 at the end,
    // and the single start is counted once.
    const auto module = Make();
    RuvoLifecycle lifecycle("9.9", nullptr, module, nullptr);
    lifecycle.OnAppStart();
    lifecycle.OnAppFocus(false);
    EXPECT_EQ(FocusGains(*module), 0);
    lifecycle.OnAppFocus(true);
    lifecycle.OnAppFocus(false);
    lifecycle.OnAppFocus(true);
    EXPECT_EQ(FocusGains(*module), 2);
    EXPECT_EQ(AppStarts(*module), 1);
    // A disposed module is not usable: nothing reaches the library.
    module->Dispose();
    // The counters need the native block, so nothing is read after Dispose; this step only has to
    // finish without an error.
    lifecycle.OnAppFocus(true);
}

TEST_F(LifecycleTrackingTest, NoInstanceThrowsTheModuleText) {
    // Makes the next creation fail, so the Make below gets no native instance.
    Control<void (*)()>("ruvo_lifecycle_tracking_standin_fail_next_instantiate")();
    EXPECT_THROW(
        {
            try {
                Make();
            } catch (const std::exception& error) {
                EXPECT_STREQ(error.what(), "Unable to instantiate LifecycleTracking Module.");
                // The inner catch checks the text; rethrowing lets EXPECT_THROW see the exception,
                // and it reports a failure if Make did not throw at all.
                throw;
            }
        },
        std::exception);
}

}  // namespace
