#include <gmock/gmock.h>

#include <TestSupport/RuvoStandins.hpp>
#include <Vesk/RUVO/Monitor/API/Monitor.hpp>
#include <Vesk/RUVO/NamedEvents/API/NamedEvents.hpp>
#include <Vesk/RUVO/TrackingIdProvider/API/TrackingIdProvider.hpp>
#include <Vesk/RUVO/VeskConstantsEventBus/API/VeskConstantsEventBus.hpp>
#include <Vesk/RUVO/VeskDeviceIdTracker/API/VeskDeviceIdTracker.hpp>

#include <functional>
#include <string>

namespace {

using Vesk::RUVO::Monitor::API::Monitor;
using Vesk::RUVO::Monitor::Data::MonitorBuildVariation;
using Vesk::RUVO::VeskDeviceIdTracker::API::VeskDeviceIdTracker;

template <typename Module>
void* Dependency(const TestSupport::StandinLibrary& library, const char* symbol, const Module& module, int index) {
    return library.Get<void* (*)(const void*, int32_t)>(symbol)(reinterpret_cast<const void*>(module.NativeInstancePtr()),
                                                                index);
}

// A registry without an Android activity provider passes 0 for it; the tracker is still made.
TEST(PointerModulesTest, TheDeviceIdTrackerIsGivenItsModulesInstancesAndZeroForAMissingOne) {
    TestSupport::StandinLibrary ids{"libruvo-tracking-id-provider"};
    TestSupport::StandinLibrary library{"libruvo-vesk-device-id-tracker"};
    Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider provider(nullptr, nullptr, 3);
    // The provider is the second argument, so it is expected at index 1; the fourth argument is
    // null and is looked up at index 3.
    VeskDeviceIdTracker tracker(nullptr, &provider, nullptr, nullptr);
    // A fatal check, since the calls below hand the instance pointer to the library.
    ASSERT_TRUE(tracker.IsNativeInstanceAvailable());
    const char* symbol = "ruvo_vesk_device_id_tracker_standin_dependency";
    EXPECT_EQ(Dependency(library, symbol, tracker, 1), reinterpret_cast<void*>(provider.NativeInstancePtr()));
    EXPECT_EQ(Dependency(library, symbol, tracker, 3), nullptr);
    EXPECT_GT(tracker.GetId(), 0);
    // Changes the id inside the library, behind the tracker's back. Reading -5 afterwards shows
    // that GetId asks the library again instead of keeping its first answer, and that a negative
    // id passes through.
    library.Get<void (*)(const VeskDeviceIdTrackerModule*, int64_t)>("ruvo_vesk_device_id_tracker_standin_set_id")(
        reinterpret_cast<const VeskDeviceIdTrackerModule*>(tracker.NativeInstancePtr()), -5);
    EXPECT_EQ(tracker.GetId(), -5);
    tracker.Dispose();
    provider.Dispose();
}

// The monitor passes the build variation as its 32-bit value and the app id unchanged.
class MonitorValues : public ::testing::TestWithParam<std::pair<MonitorBuildVariation, int32_t>> {};

TEST_P(MonitorValues, ReachTheLibraryUnchanged) {
    TestSupport::StandinLibrary library{"libruvo-monitor"};
    // The seven dependencies are missing; -77 is the app id, negative so that a lost sign would
    // show.
    Monitor monitor(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, -77, GetParam().first);
    const auto* block = reinterpret_cast<const MonitorModule*>(monitor.NativeInstancePtr());
    EXPECT_EQ(library.Get<int32_t (*)(const MonitorModule*)>("ruvo_monitor_standin_build_variation")(block),
              GetParam().second);
    EXPECT_EQ(library.Get<int32_t (*)(const MonitorModule*)>("ruvo_monitor_standin_vesk_app_id")(block), -77);
    monitor.Dispose();
}

// The numbers on the right pin the enum's native values, so reordering or renumbering the enum
// fails here.
INSTANTIATE_TEST_SUITE_P(Variations, MonitorValues,
                         ::testing::Values(std::make_pair(MonitorBuildVariation::RUVO_MONITOR_BUILD_VARIATION_DEV, 0),
                                           std::make_pair(MonitorBuildVariation::RUVO_MONITOR_BUILD_VARIATION_QA, 1),
                                           std::make_pair(MonitorBuildVariation::RUVO_MONITOR_BUILD_VARIATION_LIVE, 2)));

struct PointerModule {
    const char* library;
    const char* prefix;
    const char* text;
    // Takes the module to pass as first dependency and returns the new one as its base type, so
    // that one test body can serve modules with different constructors.
    std::function<std::unique_ptr<Vesk::RUVO::ModuleApiBase::IRuvoModule>(
        const Vesk::RUVO::ModuleApiBase::IRuvoModule*)>
        make;
};

class PointerOnlyModules : public ::testing::TestWithParam<PointerModule> {};

// Each hands out its library's instance, passes its dependencies' instances on, frees once,
// and a library without an instance makes the constructor throw its text.
TEST_P(PointerOnlyModules, HandOutTheirInstanceAndFreeItOnce) {
    TestSupport::StandinLibrary logger{"libruvo-tracking-id-provider"};
    // A real module serves as the dependency, because its instance pointer is non-null and can be
    // recognised on the other side.
    Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider dependency(nullptr, nullptr, 1);
    TestSupport::StandinLibrary library{GetParam().library};
    const std::string prefix = GetParam().prefix;
    // The counter belongs to the library, not to one module, so the test compares two readings and
    // does not expect a fixed number.
    const auto frees = library.Get<int32_t (*)()>((prefix + "_standin_free_count").c_str());
    auto module = GetParam().make(&dependency);
    ASSERT_NE(module->NativeInstancePtr(), 0);
    EXPECT_EQ(Dependency(library, (prefix + "_standin_dependency").c_str(), *module, 0),
              reinterpret_cast<void*>(dependency.NativeInstancePtr()));
    // If the counter stands at 4 here, it must be 5 after both disposals: the second Dispose finds
    // nothing left to free.
    const int32_t before = frees();
    module->Dispose();
    module->Dispose();
    EXPECT_EQ(frees(), before + 1);

    // Set only now because in the tracking-id row the dependency comes from the same library: set
    // earlier, the failure would hit the dependency instead of the module under test.
    library.Get<void (*)()>((prefix + "_standin_fail_next_instantiate").c_str())();
    EXPECT_THAT([&] { GetParam().make(&dependency); },
                ::testing::ThrowsMessage<std::exception>(::testing::StrEq(GetParam().text)));
    // Disposed last, after the modules that were given its instance.
    dependency.Dispose();
}

// The prefixes double as test names, so they must be unique and contain only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Modules, PointerOnlyModules,
    ::testing::Values(
        PointerModule{"libruvo-vesk-constants-event-bus", "ruvo_vesk_constants_event_bus",
                      "Unable to instantiate VeskConstantsEventBus Module.",
                      [](auto* first) {
                          return std::make_unique<Vesk::RUVO::VeskConstantsEventBus::API::VeskConstantsEventBus>(first,
                                                                                                               nullptr);
                      }},
        PointerModule{"libruvo-named-events", "ruvo_named_events", "Unable to instantiate NamedEvents Module.",
                      [](auto* first) {
                          return std::make_unique<Vesk::RUVO::NamedEvents::API::NamedEvents>(first, nullptr);
                      }},
        PointerModule{"libruvo-monitor", "ruvo_monitor", "Unable to instantiate Monitor Module.",
                      [](auto* first) {
                          // The app id 1 and the QA variation just satisfy the constructor; this
                          // test does not look at them.
                          return std::make_unique<Monitor>(first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1,
                                                           MonitorBuildVariation::RUVO_MONITOR_BUILD_VARIATION_QA);
                      }},
        PointerModule{"libruvo-vesk-device-id-tracker", "ruvo_vesk_device_id_tracker",
                      "Unable to instantiate VeskDeviceIdTracker Module.",
                      [](auto* first) { return std::make_unique<VeskDeviceIdTracker>(first, nullptr, nullptr, nullptr); }},
        PointerModule{"libruvo-tracking-id-provider", "ruvo_tracking_id_provider",
                      "Unable to instantiate TrackingIdProvider Module.",
                      [](auto* first) {
                          return std::make_unique<Vesk::RUVO::TrackingIdProvider::API::TrackingIdProvider>(first, nullptr,
                                                                                                           5);
                      }}),
    [](const auto& info) { return std::string(info.param.prefix); });

}  // namespace
